#!/bin/bash
# tools/sprt.py under Debian's xboard: one pair of very fast games from the first opening,
# then the same run with a budget of two pairs goes on from its PGN and plays only the second.
set -u
engine=$(readlink -f "$1")
root=$(readlink -f "$2/..")
for tool in /usr/games/xboard xvfb-run python3; do
    command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {
    timeout 200 python3 "$root/tools/sprt.py" --new "$engine" --base "$engine" \
        --base-ini "LimitKNPS 50" --openings "$root/data/openings.epd" --tc 0:01 --inc 0.01 \
        --concurrency 1 --games "$1" --pgn "$work/games.pgn"
}
run 2 > "$work/first.out" 2>&1
cat "$work/first.out"
grep -q '^games 2: .* LLR .* faults new/base: time [0-9]*/0, illegal 0/0, crash 0/0, claim 0/0$' \
    "$work/first.out" || fail "no report of the first pair, or a fault of the base engine"
[ "$(grep -c '^\[Round "0\.[12]"\]$' "$work/games.pgn")" = 2 ] || fail "pair 0 is not in the PGN"
run 4 > "$work/second.out" 2>&1
cat "$work/second.out"
grep -q '^resuming from .*: 1 pairs$' "$work/second.out" || fail "the second run did not resume"
grep -q '^games 4: ' "$work/second.out" || fail "the second run did not play pair 1"
[ "$(grep -c '^\[Round "[01]\.[12]"\]$' "$work/games.pgn")" = 4 ] || fail "the PGN does not hold both pairs"
grep -q '^undecided after 4 games' "$work/second.out" || fail "the budget did not end the run"
# The new engine is White in the first game of each pair.
[ "$(grep -A1 '^\[Round "1\.1"\]$' "$work/games.pgn" | tail -1)" = '[White "new"]' ] || fail "colours"
# A run stopped by a signal to the process that was started ends its games and leaves:
# nothing goes on playing and writing to its PGN (timeout --foreground signals python alone).
timeout --foreground 200 python3 "$root/tools/sprt.py" --new "$engine" --base "$engine" \
    --base-ini "LimitKNPS 50" --openings "$root/data/openings.epd" --tc 0:01 --inc 0.01 \
    --concurrency 1 --games 100 --pgn "$work/stopped.pgn" > "$work/third.out" 2>&1 &
pid=$!
for _ in $(seq 1500); do
    grep -q '^games 2: ' "$work/third.out" && break
    sleep 0.1
done
kill $pid
wait $pid
cat "$work/third.out"
grep -q '^games 2: ' "$work/third.out" || fail "the third run reported no pair"
grep -q '^interrupted; ' "$work/third.out" || fail "the run was not interrupted"
size=$(wc -c < "$work/stopped.pgn")
sleep 3
[ "$(wc -c < "$work/stopped.pgn")" = "$size" ] || fail "the run went on after it was stopped"
! pgrep -f -- "--pgn $work/stopped.pgn" > /dev/null || fail "processes of the stopped run remain"
