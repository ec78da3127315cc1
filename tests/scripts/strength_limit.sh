#!/bin/bash
# The strength limit as a player meets it: a speed of 0 from Talun.ini still answers
# "go" within its two-second default limit, and LimitKNPS 50 searches at about 50000 nodes
# per second without running past a fixed move time.
set -u
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
fail() {
    echo "FAIL: $*"
    exit 1
}
now_ms() { date +%s%3N; }

# move_time_ms: milliseconds from the call until "move" appears on standard input.
move_time_ms() {
    local start line
    start=$(now_ms)
    while read -r line; do
        case "$line" in "move "*) echo $(($(now_ms) - start)); return ;; esac
    done
    echo never
}

printf 'LimitKNPS 0\n' > Talun.ini
ms=$( (echo xboard; echo post; echo go; sleep 8; echo quit) | timeout 20 "$engine" | move_time_ms)
[ "$ms" != never ] || fail "speed 0: no move"
[ "$ms" -ge 1900 ] && [ "$ms" -lt 4000 ] || fail "speed 0: moved after $ms ms, expected about 2000"

printf 'LimitKNPS 50\n' > Talun.ini
(echo xboard; echo post; echo "st 2"; echo go; sleep 4; echo quit) | timeout 20 "$engine" > knps.out
last=$(grep -E '^ +[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ ' knps.out | tail -1)
[ -n "$last" ] || fail "LimitKNPS 50: no search line"
read -r _ _ centiseconds nodes _ <<< "$last"
[ "$centiseconds" -gt 50 ] || fail "LimitKNPS 50: last line after only $centiseconds cs"
[ "$centiseconds" -le 200 ] || fail "LimitKNPS 50: a line after the 2 s limit ($centiseconds cs)"
nps=$((nodes * 100 / centiseconds))
[ "$nps" -ge 35000 ] && [ "$nps" -le 55000 ] || fail "LimitKNPS 50: $nps nodes per second"
echo "strength limit checks passed ($nps nodes per second at LimitKNPS 50)"
