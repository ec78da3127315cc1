#!/bin/bash
# xboard pondering ("hard"): after its move the engine searches on the opponent's time. The
# expected reply continues that search as the next move (no new search starts, so no FEN
# line is printed); another reply starts a new search; ping and quit are served meanwhile.
# Pondering sends "Hint: MOVE" and thinking lines that begin with that move.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
start_engine "$engine"
fens() { grep -c '^[rnbqkpRNBQKP1-8/]* [wb] ' output; }

# A position outside the book, so that the engine searches.
fen="r2q1rk1/pp1bbppp/2nppn2/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 10"
# The expected reply: the second move of the last line of thinking before the nth move.
expected_reply() {
    awk -v n="$1" '/^move /{if (++moves == n) exit} /^ +[0-9]+ /{line = $0}
        END {k = split(line, f, " "); for (i = 5; i <= k; i++) {
            if (f[i] ~ /^[0-9]+\.$/ || f[i] == "...") continue
            if (++sans == 2) {sub(/[!?+#]+$/, "", f[i]); print f[i]; exit}}}' output
}

send xboard
send "protover 2"
send post
send hard
send "st 1"
send "setboard $fen"
send go
wait_for '^move ' 1
sleep 0.5
expected=$(expected_reply 1)
[ -n "$expected" ] || fail "no expected reply in the thinking output"
# The pondering search names the reply it expects, and its lines start with that reply
# (xboard reads them from the position before it).
sed -n '/^move /,$p' output | grep -q '^Hint: [a-h][1-8][a-h][1-8][qrbn]\?$' ||
    fail "no Hint line when pondering began"
first=$(sed -n '/^Hint: /,$p' output | awk '/^ +[0-9]+ /{for (i = 5; i <= NF; i++) {
    if ($i ~ /^[0-9]+\.$/ || $i == "...") continue; sub(/[!?+#]+$/, "", $i); print $i; exit}}')
[ "$first" = "$expected" ] || fail "the pondering line starts with $first, not with $expected"
send "ping 1"
wait_for '^pong 1$' 1
before=$(fens)
send "time 6000"
send "otim 6000"
send "$expected"
wait_for '^move ' 2
[ "$(fens)" -eq "$before" ] || fail "the expected reply $expected started a new search"

# Another reply: the pondering search is dropped and the move searched anew.
send force
send "setboard $fen"
send go
wait_for '^move ' 3
sleep 0.5
expected=$(expected_reply 3)
other=a6
[ "$expected" = a6 ] && other=h6
before=$(fens)
send "$other"
wait_for '^move ' 4
[ "$(fens)" -gt "$before" ] || fail "the unexpected reply $other did not start a new search"

sleep 0.3
send quit
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after quit while pondering"
echo "xboard pondering ok"
