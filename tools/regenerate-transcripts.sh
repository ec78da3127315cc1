#!/bin/bash
# Rewrites the expected output of the end-to-end transcripts from what ENGINE prints, for
# review with git diff: every case, or the cases named (tools/regenerate-transcripts.sh
# build/64/talun perft uci_options).
set -eu
engine=$(realpath "$1")
shift
cases=$(dirname "$0")/../tests/e2e/cases
names=("$@")
if [ ${#names[@]} = 0 ]; then
    for input in "$cases"/*.in; do names+=("$(basename "$input" .in)"); done
fi
for name in "${names[@]}"; do
    REGENERATE=1 bash "$(dirname "$0")/../tests/e2e/run_case.sh" "$engine" "$(realpath "$cases/$name")" ||
        echo "$name: exit status differs"
done
git -C "$cases" status --short .
