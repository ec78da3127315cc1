#!/bin/bash
# Lines that wait behind a "go" are served in their order: a "stop" or "ponderhit" sent
# after a second "go" is that search's, not the first's, so both searches end and each "go"
# gets its one bestmove; an "isready" behind a held line is answered in its turn. Then a
# short run of tools/uci_stress.py (several gos in flight, stop/ponderhit/isready behind
# them) on one and four threads.
set -u
engine=$1
source_dir=$2
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
F="position fen r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 9"
G="position fen 2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1P2PNP1/PB1NQPBP/R4RK1 b - - 5 12"

# watch_ms N PATTERN: milliseconds from begin until PATTERN has occurred N times (the
# output's lines carry no times, so it is watched as it grows).
watch_ms() {
    local target=$1 pattern=$2
    for _ in $(seq 3000); do
        [ "$(count "$pattern")" -ge "$target" ] && break
        sleep 0.01
    done
    [ "$(count "$pattern")" -ge "$target" ] || fail "no $target x '$pattern' within 30 s"
    echo $(($(now_ms) - begin))
}

start_engine "$engine"
send uci
wait_for '^uciok$' 1
# The stop after the second go ends "go infinite", not the timed search before it.
begin=$(now_ms)
send "$F"
send "go movetime 1000"
send "$F"
send "go infinite"
send stop
first=$(watch_ms 1 '^bestmove')
[ "$first" -ge 950 ] || fail "the timed search was cut after $first ms"
watch_ms 2 '^bestmove' > /dev/null
# A ponderhit behind a held go is the pondering search's: it then ends by its time.
send "$G"
send "go movetime 300"
send "$F"
send "go ponder movetime 300"
send ponderhit
wait_for '^bestmove' 4 100
# An isready behind a held position comes after the search it waited for.
send "$G"
send "go movetime 500"
send "$F"
send "go depth 1"
send isready
wait_for '^readyok$' 1 100
wait_for '^bestmove' 6 100
[ "$(grep -e '^readyok$' -e '^bestmove' output | head -5 | grep -c '^bestmove')" = 5 ] ||
    fail "isready was answered before the search it waited behind had moved"
sleep 0.3
[ "$(count '^bestmove')" = 6 ] || fail "$(count '^bestmove') bestmoves for 6 gos"
stop_engine

python3 "$source_dir/../tools/uci_stress.py" "$engine" --gos 30 --threads 1,4 \
    --settle-seconds 60 || exit 1
echo "line order checks passed"
