#!/bin/bash
# No setting line is dropped without a word. A "setoption" sent during a UCI search takes
# effect at once when the search may take it (MultiPV), else once the search has ended,
# before the lines after it: UCI_Chess960 sent during a search decides how the next
# "position" reads castling, and Threads starts its threads once the search is over.
# An unknown option name, and a "book" line that names no book command, get an answer.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
failed=0
F="position fen r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 9"
threads() {
    ls /proc/"$pid"/task | wc -l
}

start_engine "$engine"
send uci
send isready
wait_for '^readyok$' 1
# Castling as the king taking its rook, read after the search the option came in.
send "$F"
send "go movetime 300"
send "setoption name UCI_Chess960 value true"
send "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1h1"
send "go depth 1"
wait_for '^bestmove' 2
[ "$(grep '^bestmove' output | tail -1 | cut -c11-11)" -ge 5 ] 2> /dev/null ||
    report "UCI_Chess960 during a search: '$(grep '^bestmove' output | tail -1)' answers for White"
send "setoption name UCI_Chess960 value false"
# Threads: more threads once the search has ended.
send isready
wait_for '^readyok$' 2
before=$(threads)
send "$F"
send "go infinite"
send "setoption name Threads value 3"
sleep 0.3
send stop
wait_for '^bestmove' 3
send isready
wait_for '^readyok$' 3
sleep 0.2
[ "$(threads)" -ge $((before + 2)) ] ||
    report "Threads during a search: $(threads) threads after it, $before before"
# MultiPV during a search acts on that search.
send "setoption name Threads value 1"
send "$F"
send "go infinite"
send "setoption name MultiPV value 2"
# Its second line shows once an iteration has ended under the new value; a slow build on a
# loaded machine may take a while.
for _ in $(seq 100); do
    grep -q '^info multipv 2 ' output && break
    sleep 0.1
done
send stop
wait_for '^bestmove' 4
grep -q '^info multipv 2 ' output || report "MultiPV during a search was not taken"
send "setoption name MultiPV value 1"
# Unknown names, between searches and during one.
send "setoption name NoSuchThing value 3"
send "$F"
send "go infinite"
send "setoption name Another Unknown One value 1"
send stop
wait_for '^bestmove' 5
send isready
wait_for '^readyok$' 4
[ "$(count '^info string No such option: NoSuchThing$')" = 1 ] ||
    report "no answer to an unknown option"
[ "$(count '^info string No such option: Another Unknown One$')" = 1 ] ||
    report "no answer to an unknown option during a search"
stop_engine

# xboard's "option" with an unknown name.
start_engine "$engine"
send xboard
send "option NoSuchThing=3"
send "ping 1"
wait_for '^pong 1$' 1
[ "$(count 'No such option: NoSuchThing$')" = 1 ] || report "no answer to xboard's unknown option"
stop_engine

# Book lines that name no book command, or lack its file name.
start_engine "$engine"
send isready
n=1
for line in "book foo" "book" "book clean extra" "book import" "book load"; do
    n=$((n + 1))
    send "$line"
    send isready
    wait_for 'readyok$' $n
    # What was printed between the last two readyok, less the console prompts.
    answer=$(awk -v n=$n '/readyok$/ { seen++; next } seen == n - 1' output |
        sed 's/White(1): //g' | tr -d '\n')
    [ -n "$answer" ] || report "no answer to '$line'"
done
stop_engine
[ "$failed" = 0 ] && echo "option line checks passed"
exit $failed
