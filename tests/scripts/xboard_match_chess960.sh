#!/bin/bash
# Two games of Chess960 under Debian's xboard (no GUI, -variant fischerandom) against
# ethereal-chess behind polyglot, from one double-Chess960 start with the colours reversed,
# at 5 seconds and 0.05 per move: castling goes both ways as O-O and O-O-O, and both games
# must be played to their end without an illegal move or a loss on time.
set -u
engine=$(readlink -f "$1")
tools=$(readlink -f "$2/../tools")
export PATH="$PATH:/usr/games"
for tool in /usr/games/xboard xvfb-run polyglot ethereal-chess; do
    command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# White's start 105 (QNRBBNKR), Black's 226 (bnrqkbnr).
echo "bnrqkbnr/pppppppp/8/8/8/8/PPPPPPPP/QNRBBNKR w HChc - 0 1" > "$work/start.fen"
BOOK=none VARIANT=fischerandom POSITIONS="$work/start.fen" bash "$tools/xboard_match.sh" \
    "$engine" "polyglot -noini -ec ethereal-chess" 2 0:05 0.05 "$work/match"
status=$?
if [ $status != 0 ]; then
    echo "--- xboard's end of log:"; tail -30 "$work/match/xboard.debug" 2>/dev/null
    exit $status
fi
grep -q '^\[Variant "fischerandom"\]' "$work/match/games.pgn" || { echo "FAIL: not Chess960"; exit 1; }
