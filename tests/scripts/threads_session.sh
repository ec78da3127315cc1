#!/bin/bash
# Several search threads, driven as interfaces drive them: the Threads option, xboard's
# "cores" and the Talun.ini key start that many threads once, and the searches reuse them;
# "stop", "?", "ponderhit" and "quit" end a search on four threads at once; going back to
# one thread gives the bench signature again.
set -u
engine=$1
source_dir=$2
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; kill $pid 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkfifo input

start() {
    > output
    "$engine" < input > output 2> errors &
    pid=$!
    exec 3> input
}
finish() {
    exec 3>&-
    wait $pid
}
send() { echo "$1" >&3; }
fail() { echo "FAIL: $1"; echo "--- output:"; tail -20 output; cat errors; exit 1; }
count() { grep -c "$1" output; }
now_ms() { date +%s%3N; }
# Waits up to 20 seconds (or the seconds given) until the pattern has occurred n times.
wait_for() {
    for _ in $(seq $((${3:-20} * 10))); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    fail "no $2 x '$1'"
}
# The ids of the engine's threads, once "isready" has been answered n times. A sanitizer
# may run a thread of its own, so counts are compared with the count on one thread.
threads_after() {
    send isready
    wait_for 'readyok$' "$1"
    ls "/proc/$pid/task" | sort | tr '\n' ' '
}
count_threads() {
    threads_after "$1" | wc -w
}
# Milliseconds from sending the line until the pattern has occurred n times.
answer_ms() {
    local begin
    begin=$(now_ms)
    send "$1"
    wait_for "$2" "$3"
    echo $(($(now_ms) - begin))
}
# Ending a search of four threads is well within this on any machine (a few ms when idle).
prompt_ms=1500

start
send uci
send "setoption name Threads value 4"
four=$(threads_after 1)
send "position startpos"
for n in 1 2 3; do
    send "go movetime 200"
    wait_for '^bestmove' $n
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
wait_for '^bestmove' 5

send "setoption name Threads value 2"
two=$(count_threads 3)
send "setoption name Threads value 1"
one=$(count_threads 4)
[ $(($(echo $four | wc -w) - one)) = 3 ] || fail "Threads 4 did not run three helpers"
[ $((two - one)) = 1 ] || fail "Threads 2 did not run one helper"
send bench
wait_for ' nodes .* nps$' 1 300
signature=$(grep ' nodes .* nps$' output | tail -1 | cut -d' ' -f1)
[ "$signature" = "$(cat "$source_dir/bench_signature")" ] ||
    fail "one thread after four searched $signature nodes in the bench"

send "setoption name Threads value 4"
send "go infinite"
sleep 0.5
send quit
begin=$(now_ms)
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done
ms=$(($(now_ms) - begin))
kill -0 $pid 2>/dev/null && fail "still running after quit"
wait $pid
[ $? -eq 0 ] || fail "exit status after quit"
[ "$ms" -lt $prompt_ms ] || fail "quit took $ms ms on four threads"

# xboard: the feature, "cores", and "?" making the engine move at once.
start
send xboard
send "protover 2"
wait_for 'smp=1 done=1' 1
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
finish

# The settings file.
printf 'Threads 3\n' > Talun.ini
start
three=$(count_threads 1)
send "setoption name Threads value 1"
[ $((three - $(count_threads 2))) = 2 ] || fail "Talun.ini Threads 3 did not run two helpers"
send quit
finish
echo "threads session ok"
