#!/bin/bash
# What a testing framework's worker does with a fresh copy of the source: "make -j EXE=NAME"
# must leave the engine at ./NAME, and four "./NAME bench" at once must each give the bench
# signature, read the framework's way: from the last line up, the first number before
# "nodes" and the first before "nps". The engine under test is not used: this builds its own.
set -u
repo=$(cd "$2/.." && pwd)
expected=$(cat "$2/bench_signature")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A clone of the tree as it stands: the commit, then the changes not yet committed.
git clone -q "$repo" "$work/src" || fail "git clone"
git -C "$repo" diff --binary HEAD | git -C "$work/src" apply --allow-empty || fail "git apply"
cd "$work/src"
# A worker starts make on its own, not inside the make that runs the tests.
if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -j EXE=talun-ob > "$work/make.log" 2>&1; then
    tail -20 "$work/make.log"
    fail "make -j EXE=talun-ob"
fi
[ -x talun-ob ] || fail "no ./talun-ob after make"

# figure WORD FILE: the first number before WORD, from the last line up, as the frameworks
# read it (every character but letters, digits and spaces taken for a space).
figure() {
    tac "$2" | sed 's/[^A-Za-z0-9 ]/ /g' | grep -ioE "[0-9]+ +$1( |$)" | head -n 1 | grep -oE '^[0-9]+'
}
for i in 1 2 3 4; do
    timeout 300 ./talun-ob bench > "$work/bench$i.out" 2>&1 &
done
wait
status=0
for i in 1 2 3 4; do
    nodes=$(figure nodes "$work/bench$i.out")
    nps=$(figure nps "$work/bench$i.out")
    echo "bench $i: ${nodes:-no} nodes ${nps:-no} nps"
    [ "$nodes" = "$expected" ] || { echo "FAIL: bench $i: the signature is $expected"; status=1; }
    [ "${nps:-0}" -gt 0 ] || { echo "FAIL: bench $i gives no nps"; status=1; }
done
exit $status
