#!/bin/bash
# While every kind of long job runs, the engine still reads: "isready" is answered at once
# during a game move, pondering, "go infinite" (also at the slowest strength limit), the EPD
# runner, perft and the bench; xboard's "ping" at once during analysis and pondering, and
# after the move during a game move; a stop ends each job. Prints the median answer time of
# five (the bound is loose for loaded machines: a deaf engine answers after the job or never).
# Then input arrives faster than one byte per read: 10,000 "isready" during a search and a
# 100 MB line are served in seconds.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
BOUND_MS=1000
# The waits for a job's own results (perft's first root move, the bench's end) only catch a
# hang: they take seconds, but perft's first line took over 60 s in the sanitizer build with
# eight tests on two cores.
JOB_TENTHS=3000

# answer_ms QUESTION ANSWER-PATTERN: sends the question and prints the milliseconds until the
# answer has come once more.
answer_ms() {
    local before begin
    before=$(count "$2")
    begin=$(now_ms)
    send "$1"
    for _ in $(seq 1000); do
        [ "$(count "$2")" -gt "$before" ] && break
        sleep 0.002
    done
    [ "$(count "$2")" -gt "$before" ] || fail "no answer to '$1' within 2 s"
    echo $(($(now_ms) - begin))
}

# median_answer NAME QUESTION ANSWER-PATTERN: five answers while the job runs.
median_answer() {
    local times=() ms
    for _ in 1 2 3 4 5; do
        ms=$(answer_ms "$2" "$3")
        times+=("$ms")
        sleep 0.05
    done
    ms=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
    printf '%-28s %4d ms (median of 5: %s)\n' "$1" "$ms" "${times[*]}"
    [ "$ms" -le $BOUND_MS ] || fail "$1: answered after $ms ms"
}

start_engine "$engine"
send uci
wait_for '^uciok$' 1
send "position startpos"
send "go movetime 20000"
sleep 0.3
median_answer "UCI game move" isready '^readyok$'
send stop
wait_for '^bestmove' 1
send "go ponder movetime 1000"
sleep 0.3
median_answer "UCI pondering" isready '^readyok$'
send stop
wait_for '^bestmove' 2
send "go infinite"
sleep 0.3
median_answer "go infinite" isready '^readyok$'
send stop
wait_for '^bestmove' 3
send "setoption name LimitKNPS value 1"
send "setoption name UCI_LimitStrength value true"
send "go infinite"
sleep 0.3
median_answer "go infinite at LimitKNPS 1" isready '^readyok$'
send stop
wait_for '^bestmove' 4
send "setoption name UCI_LimitStrength value false"
send "perft 7"
wait_for '^ [a-h][1-8][a-h][1-8] - ' 1 $JOB_TENTHS
median_answer "perft 7" isready '^readyok$'
send stop
echo 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4; id "start";' > suite.epd
send "epdtest suite.epd 30 99"
sleep 0.5
median_answer "EPD runner" isready '^readyok$'
send exit
send bench
sleep 0.3
median_answer "bench" isready '^readyok$'
wait_for ' nodes .* nps$' 1 $JOB_TENTHS
stop_engine

start_engine "$engine"
send xboard
send "protover 2"
send post
send analyze
sleep 0.3
median_answer "xboard analysis" "ping 1" '^pong 1$'
send exit
# The engine moves after a second and ponders on the expected reply.
send hard
send "st 1"
send e2e4
wait_for '^move ' 1
sleep 0.3
median_answer "xboard pondering" "ping 2" '^pong 2$'
send force
send "st 3"
send go
sleep 0.3
send "ping 3"
sleep 0.5
[ "$(count '^pong 3$')" = 0 ] || fail "ping answered during the game move"
wait_for '^pong 3$' 1 60
[[ "$(grep -e '^pong 3$' -e '^move ' output | tail -2 | head -1)" == "move "* ]] ||
    fail "pong 3 before the move"
stop_engine

# Many lines at once: 10,000 "isready" during a search, then "stop"; a 100 MB line.
start_engine "$engine"
send uci
send "position startpos"
send "go infinite"
sleep 0.3
begin=$(now_ms)
yes isready | head -n 10000 >&3
send stop
wait_for '^bestmove' 1 100
[ "$(count '^readyok$')" = 10000 ] || fail "$(count '^readyok$') readyok for 10,000 isready"
echo "10,000 isready and stop: $(($(now_ms) - begin)) ms"
begin=$(now_ms)
head -c 100000000 /dev/zero | tr '\0' x >&3
send ""
send isready
wait_for '^readyok$' 10001 200
echo "a 100 MB line and isready: $(($(now_ms) - begin)) ms"
stop_engine
echo "job answer checks passed"
