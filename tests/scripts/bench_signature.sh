#!/bin/bash
# The bench's node total is the search's signature: "talun bench" and the "bench" command
# must both end with the total recorded in tests/bench_signature, on every build.
set -u
engine=$1
source_dir=$2
expected=$(cat "$source_dir/bench_signature")
status=0
check() {
    local what=$1 last=$2
    echo "$what: $last"
    if ! [[ "$last" =~ ^([0-9]+)\ nodes\ [0-9]+\ nps$ ]]; then
        echo "FAIL: $what does not end with 'N nodes N nps'"
        status=1
    elif [ "${BASH_REMATCH[1]}" != "$expected" ]; then
        echo "FAIL: $what searched ${BASH_REMATCH[1]} nodes, the signature is $expected"
        status=1
    fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
check "talun bench" "$("$engine" bench | tail -n 1)"
# Other arguments are ignored: the engine starts as usual.
check "bench command" "$(printf 'bench\nquit\n' | "$engine" ignored arguments | grep ' nodes .* nps$' | tail -n 1)"
exit $status
