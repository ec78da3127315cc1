#!/bin/bash
# "make install-files" into a temporary prefix: the engine, its book, the test suite and a
# PolyGlot settings file land where an interface can start the engine, and the engine
# started in the share directory finds its book and runs the suite.
set -u
engine=$1
repo=$(cd "$2/.." && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

make -s -C "$repo" install-files PREFIX="$prefix" TALUN="$engine" || fail "install-files"
share=$prefix/share/talun
[ -x "$prefix/bin/talun" ] || fail "no executable talun in bin"
for file in book.txt tactics.epd polyglot.ini; do
    [ -f "$share/$file" ] || fail "no $file in share/talun"
done
grep -qx "EngineDir = $share" "$share/polyglot.ini" || fail "EngineDir in polyglot.ini"
grep -qx "EngineCommand = $prefix/bin/talun" "$share/polyglot.ini" || fail "EngineCommand"

cd "$share"
# Standard input stays open until the suite is through: the searches poll it, and an end of
# input or a "quit" read meanwhile would end the run.
{
    printf 'uci\nisready\nepdtest tactics.epd 0.2 1\n'
    for _ in $(seq 600); do
        grep -Eq '^Score: [0-9]+ / 44$' out.txt 2> /dev/null && break
        sleep 0.1
    done
    echo quit
} | timeout 120 "$prefix/bin/talun" > out.txt
grep -q '^book.txt: [0-9]* nodes$' out.txt || fail "the book was not read"
grep -q '^readyok$' out.txt || fail "no readyok"
grep -Eq '^Score: [0-9]+ / 44$' out.txt || fail "the suite did not run through"
grep -E '^Score: ' out.txt | tail -1
