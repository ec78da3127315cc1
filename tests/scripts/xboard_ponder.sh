#!/bin/bash
# xboard pondering ("hard"): after its move the engine searches on the opponent's time. The
# expected reply continues that search as the next move (no new search starts, so no FEN
# line is printed); another reply starts a new search; ping and quit are served meanwhile.
set -u
engine=$1
work=$(mktemp -d)
trap 'exec 3>&-; kill $pid 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkfifo input
"$engine" < input > output 2> errors &
pid=$!
exec 3> input

send() { echo "$1" >&3; }
fail() { echo "FAIL: $1"; echo "--- output:"; tail -30 output; cat errors; exit 1; }
count() { grep -c "$1" output; }
wait_for() {
    for _ in $(seq 100); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    fail "no $2 x '$1'"
}
fens() { grep -c '^[rnbqkpRNBQKP1-8/]* [wb] ' output; }

send xboard
send "protover 2"
send post
send hard
send "st 1"
send new
send e2e4
wait_for '^move ' 1
# The expected reply is the second move of the last line of thinking (SAN, after "1. ...").
expected=$(sed '/^move /q' output | grep -E '^ +[0-9]+ ' | tail -1 | awk '{for (i = 5; i <= NF; i++) if ($i == "2.") {print $(i + 1); exit}}')
[ -n "$expected" ] || fail "no expected reply in the thinking output"
sleep 0.5
send "ping 1"
wait_for '^pong 1$' 1
before=$(fens)
send "time 6000"
send "otim 6000"
send "$expected"
wait_for '^move ' 2
[ "$(fens)" -eq "$before" ] || fail "the expected reply $expected started a new search"

# Another reply: the pondering search is dropped and the move searched anew.
sleep 0.5
send force
send undo
send undo
send a2a3
send go
wait_for '^move ' 3
sleep 0.5
before=$(fens)
send h2h3
wait_for '^move ' 4
[ "$(fens)" -gt "$before" ] || fail "an unexpected reply did not start a new search"

sleep 0.3
send quit
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after quit while pondering"
echo "xboard pondering ok"
