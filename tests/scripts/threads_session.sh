#!/bin/bash
# Several search threads, driven as interfaces drive them: the Threads option, xboard's
# "cores" and the Talun.ini key start that many threads once, and the searches reuse them;
# "stop", "?", "ponderhit" and "quit" end a search on four threads at once; going back to
# one thread gives the bench signature again.
set -u
engine=$1
source_dir=$2
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
# The ids of the engine's threads, once "isready" has been answered n times. A sanitizer
# may run a thread of its own, so counts are compared with the count on one thread; the
# thread that faults in a new table's pages comes and goes, and is left out.
threads_after() {
    local task name
    send isready
    wait_for 'readyok$' "$1" 200
    for task in /proc/"$pid"/task/*; do
        # A task gone meanwhile has no name left to read.
        name=$(cat "$task/comm" 2> /dev/null) || continue
        [ "$name" = "table pages" ] || echo "${task##*/}"
    done | sort | tr '\n' ' '
}
count_threads() {
    threads_after "$1" | wc -w
}
# Milliseconds from sending the line until the pattern has occurred n times.
answer_ms() {
    local begin
    begin=$(now_ms)
    send "$1"
    wait_for "$2" "$3" 200
    echo $(($(now_ms) - begin))
}
# Ending a search of four threads is well within this on any machine (a few ms when idle).
prompt_ms=1500

start_engine "$engine"
send uci
send "setoption name Threads value 4"
four=$(threads_after 1)
send "position startpos"
for n in 1 2 3; do
    send "go movetime 200"
    wait_for '^bestmove' $n 200
done
[ "$(threads_after 2)" = "$four" ] || fail "the searches did not reuse the threads"

send "go infinite"
sleep 1
[ "$(count '^bestmove')" -eq 3 ] || fail "bestmove before stop"
ms=$(answer_ms stop '^bestmove' 4)
[ "$ms" -lt $prompt_ms ] || fail "stop took $ms ms on four threads"

send "position startpos moves e2e4 e7e5"
send "go ponder wtime 60000 btime 60000"
sleep 1
[ "$(count '^bestmove')" -eq 4 ] || fail "bestmove while pondering"
# After ponderhit the game move has its own time; it must come, and within that time.
send ponderhit
wait_for '^bestmove' 5 200

send "setoption name Threads value 2"
two=$(count_threads 3)
send "setoption name Threads value 1"
one=$(count_threads 4)
[ $(($(echo $four | wc -w) - one)) = 3 ] || fail "Threads 4 did not run three helpers"
[ $((two - one)) = 1 ] || fail "Threads 2 did not run one helper"
send bench
wait_for ' nodes .* nps$' 1 3000
signature=$(grep ' nodes .* nps$' output | tail -1 | cut -d' ' -f1)
[ "$signature" = "$(cat "$source_dir/bench_signature")" ] ||
    fail "one thread after four searched $signature nodes in the bench"

send "setoption name Threads value 4"
send "go infinite"
sleep 0.5
ms=$(quit_ms)
wait $pid
[ $? -eq 0 ] || fail "exit status after quit"
exec 3>&-
rm -f input output errors
[ "$ms" -lt $prompt_ms ] || fail "quit took $ms ms on four threads"

# xboard: the feature, "cores", and "?" making the engine move at once.
start_engine "$engine"
send xboard
send "protover 2"
wait_for '^feature done=1$' 1
send "cores 3"
three=$(count_threads 1)
send "cores 1"
[ $((three - $(count_threads 2))) = 2 ] || fail "cores 3 did not run two helpers"
send "cores 3"
send "st 60"
send go
sleep 1
ms=$(answer_ms "?" '^move ' 1)
[ "$ms" -lt $prompt_ms ] || fail "? took $ms ms on three threads"
send quit
stop_engine

# The settings file.
printf 'Threads 3\n' > Talun.ini
start_engine "$engine"
three=$(count_threads 1)
send "setoption name Threads value 1"
[ $((three - $(count_threads 2))) = 2 ] || fail "Talun.ini Threads 3 did not run two helpers"
send quit
stop_engine
echo "threads session ok"
