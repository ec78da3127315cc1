#!/bin/bash
# A UCI session driven the way an interface drives it, with pauses: "go infinite" keeps its
# move until "stop" (also when the search ends by itself), "go movetime" answers after about
# the time given, pondering waits for "ponderhit" or "stop", "go mate" and "go searchmoves"
# are obeyed, a book position is analysed, and "quit" during a search ends the engine at once.
set -u
engine=$1
source_dir=$2
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
start_engine "$engine"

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

# Pondering: no move before "ponderhit" (the clock counts from then on) or "stop", even
# when the search ends by itself; the move names the reply it expects.
send "position startpos moves e2e4 e7e5"
send "go ponder wtime 2000 btime 2000"
sleep 1
[ "$(count '^bestmove')" -eq 3 ] || fail "bestmove while pondering"
send ponderhit
wait_for '^bestmove' 4
tail -1 output | grep -Eq '^bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]$' ||
    fail "no expected reply after the move"
send "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
send "go ponder wtime 2000 btime 2000"
wait_for 'score mate 1 ' 2
sleep 0.5
[ "$(count '^bestmove')" -eq 4 ] || fail "bestmove of a pondered mate before ponderhit"
send ponderhit
wait_for '^bestmove' 5
tail -1 output | grep -q '^bestmove d1d8$' || fail "not the mate after ponderhit"
send "position startpos moves d2d4"
send "go ponder wtime 100000 btime 100000"
sleep 0.5
send stop
wait_for '^bestmove' 6

# "go mate 2" ends by itself once the mate in two is proven.
send "position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"
send "go mate 2"
wait_for '^bestmove' 7
grep -q 'score mate 2 ' output || fail "no mate in two reported"

# "go searchmoves" searches only the moves listed.
send "position startpos"
send "go nodes 20000 searchmoves a2a3 h2h3"
wait_for '^bestmove' 8
tail -1 output | grep -Eq '^bestmove (a2a3|h2h3)' || fail "a move outside searchmoves"

# An infinite search analyses a book position instead of waiting with the book move.
stop_engine
cp "$source_dir/../data/book.txt" .
start_engine "$engine"
send uci
send "position startpos"
send "go infinite"
wait_for '^info multipv 1 depth 6 ' 1
[ "$(count '^bestmove')" -eq 0 ] || fail "bestmove before stop in the book position"
send stop
wait_for '^bestmove' 1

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
[ "$(count '^bestmove')" -eq 1 ] || fail "a move was announced after quit"
echo "uci session ok"
