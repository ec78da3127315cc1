# Sourced by the script tests that talk to the engine as an interface does: the engine runs
# with its standard input on a named pipe (descriptor 3) and its output in the file output.

# start_engine ENGINE: starts it in the current directory.
start_engine() {
    mkfifo input
    "$1" < input > output 2> errors &
    pid=$!
    exec 3> input
}

# stop_engine: closes its input (the end of input ends it) and waits for it.
stop_engine() {
    exec 3>&-
    wait $pid
    rm -f input output errors
}

# enter_session_dir: a fresh temporary directory, removed (and the engine ended) at exit.
enter_session_dir() {
    session_dir=$(mktemp -d)
    pid=
    trap 'exec 3>&- 2>/dev/null; [ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$session_dir"' EXIT
    cd "$session_dir"
}

now_ms() { date +%s%3N; }
# quit_ms: sends "quit" and prints the milliseconds until the engine has ended (fails after
# two seconds).
quit_ms() {
    local begin
    begin=$(now_ms)
    send quit
    for _ in $(seq 400); do kill -0 $pid 2>/dev/null || break; sleep 0.005; done
    kill -0 $pid 2>/dev/null && fail "still running after quit"
    echo $(($(now_ms) - begin))
}

send() { echo "$1" >&3; }
fail() {
    echo "FAIL: $1"
    echo "--- output:"
    tail -30 output
    cat errors
    exit 1
}
# report MESSAGE: a failed check that lets the checks after it run; the script ends with
# "exit $failed".
report() {
    echo "FAIL: $1"
    failed=1
}
# cpu_ticks: the engine's processor time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$pid"/stat; }
count() { grep -c "$1" output; }
# wait_for PATTERN N [TENTHS]: waits (10 seconds by default) until PATTERN has occurred N times.
wait_for() {
    for _ in $(seq "${3:-100}"); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    fail "no $2 x '$1'"
}
