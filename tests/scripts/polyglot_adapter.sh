#!/bin/bash
# The engine behind PolyGlot, the adapter that presents a UCI engine to xboard: PolyGlot
# learns the engine's name from the identification and gets a move for a move.
set -u
engine=$1
command -v polyglot > /dev/null || [ -x /usr/games/polyglot ] || { echo "no polyglot"; exit 77; }
polyglot=$(command -v polyglot || echo /usr/games/polyglot)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
{
    echo xboard
    echo "protover 2"
    sleep 1
    echo new
    echo "st 1"
    echo "usermove e2e4"
    sleep 4
    echo quit
} | timeout 30 "$polyglot" -noini -ec "$engine" -ed "$work" > out.txt 2>&1
grep -q '^feature myname="Talun 8.0 RV"$' out.txt || { cat out.txt; echo "FAIL: name"; exit 1; }
grep -Eq '^move [a-h][1-8][a-h][1-8]$' out.txt || { cat out.txt; echo "FAIL: no move"; exit 1; }
grep -E '^move ' out.txt
