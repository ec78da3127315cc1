#!/bin/bash
# A UCI session driven the way an interface drives it, with pauses: "go infinite" keeps its
# move until "stop" (also when the search ends by itself), "go movetime" answers after about
# the time given, and "quit" during a search ends the engine at once.
set -u
engine=$1
work=$(mktemp -d)
trap 'exec 3>&-; kill $pid 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
mkfifo input
"$engine" < input > output 2> errors &
pid=$!
exec 3> input

send() { echo "$1" >&3; }
fail() { echo "FAIL: $1"; echo "--- output:"; tail -20 output; cat errors; exit 1; }
count() { grep -c "$1" output; }
# Waits up to 10 seconds until the pattern has occurred n times.
wait_for() {
    for _ in $(seq 100); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    fail "no $2 x '$1'"
}

send uci
wait_for '^uciok$' 1

# A search without an end of its own.
send "position startpos"
send "go infinite"
sleep 1
[ "$(count '^bestmove')" -eq 0 ] || fail "bestmove before stop"
send isready
wait_for '^readyok$' 1
[ "$(count '^bestmove')" -eq 0 ] || fail "bestmove after isready"
send stop
wait_for '^bestmove' 1

# A mate in one ends the deepening at once; the move still waits for "stop".
send "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
send "go infinite"
wait_for 'score mate 1 ' 1
sleep 1
[ "$(count '^bestmove')" -eq 1 ] || fail "bestmove of the mate before stop"
send isready
wait_for '^readyok$' 2
send stop
wait_for '^bestmove d1d8$' 1

# A fixed time per move: no answer long before the time is up.
send "position startpos moves e2e4"
send "go movetime 1500"
sleep 0.5
[ "$(count '^bestmove')" -eq 2 ] || fail "bestmove long before the move time"
wait_for '^bestmove' 3

# "quit" during an infinite search ends the engine without a move.
send "position startpos"
send "go infinite"
sleep 0.5
send quit
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after quit"
wait $pid
status=$?
[ $status -eq 0 ] || fail "exit status $status after quit"
[ "$(count '^bestmove')" -eq 3 ] || fail "a move was announced after quit"
echo "uci session ok"
