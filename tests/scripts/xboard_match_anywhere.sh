#!/bin/bash
# Two games under Debian's xboard (no GUI) against ethereal-chess behind polyglot (not
# fairymax, which dies at random on xboard's "computer") at 5 seconds and 0.05 per move,
# the engine started in an empty directory and with no book anywhere near it: xboard must
# take it for a working engine, and both games must be played to their end without an
# illegal move or a loss on time.
set -u
engine=$(readlink -f "$1")
tools=$(readlink -f "$2/../tools")
export PATH="$PATH:/usr/games"
for tool in /usr/games/xboard xvfb-run polyglot ethereal-chess; do
    command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy away from the build tree, so that no book is found next to it either.
mkdir -p "$work/alone/bin"
cp "$engine" "$work/alone/bin/talun"
BOOK=none bash "$tools/xboard_match.sh" "$work/alone/bin/talun" "polyglot -noini -ec ethereal-chess" 2 0:05 0.05 "$work/match"
status=$?
if [ $status != 0 ]; then
    echo "--- xboard's end of log:"; tail -30 "$work/match/xboard.debug" 2>/dev/null
    exit $status
fi
grep -q "no book file" "$work/match/xboard.debug" || { echo "FAIL: the engine found a book"; exit 1; }
