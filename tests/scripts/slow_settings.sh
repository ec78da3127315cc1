#!/bin/bash
# At the slowest strength settings the engine still answers at once: "stop", "isready" and
# "quit" are served during the first iteration (the search has no line yet and answers with
# its first legal move), with LimitKNPS 0 and with an unreadable UCI_Elo under the limit.
# The latencies are printed; the bound checked is generous, for loaded machines and the
# sanitizer build (the fault was 20 to 45 seconds).
set -u
engine=$1
bound_ms=1000
source "$(dirname "$0")/lib/session.sh"
enter_session_dir

# Waits until the pattern occurs n times; prints the milliseconds waited.
timed_wait_for() {
    local begin=$(now_ms)
    for _ in $(seq 2000); do
        if [ "$(grep -c "$1" output)" -ge "$2" ]; then
            echo $(($(now_ms) - begin))
            return 0
        fi
        sleep 0.005
    done
    fail "no $2 x '$1'"
}
within() {
    echo "$1: $2 ms"
    [ "$2" -le $bound_ms ] || fail "$1 took $2 ms"
}

for setting in "name LimitKNPS value 0" "name UCI_LimitStrength value true|name UCI_Elo value abc"; do
    start_engine "$engine"
    send uci
    wait_for '^uciok$' 1
    IFS='|' read -ra options <<< "$setting"
    for option in "${options[@]}"; do send "setoption $option"; done
    send "position startpos moves e2e4"
    send "go infinite"
    sleep 0.5
    send isready
    within "$setting: isready during the first iteration" "$(timed_wait_for '^readyok$' 1)"
    send stop
    within "$setting: stop during the first iteration" "$(timed_wait_for '^bestmove' 1)"
    # With no line yet, the first legal move in generation order.
    grep -q '^bestmove [a-h][1-8][a-h][1-8]' output || fail "no legal move announced"
    send "position startpos"
    send "go wtime 300000 btime 300000"
    sleep 0.5
    within "$setting: quit during the first iteration" "$(quit_ms)"
    stop_engine
done
echo "slow settings ok"
