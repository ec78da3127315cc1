#!/bin/bash
# Spaces and tabs separate words, in any number, and whitespace before the first word is
# ignored: in UCI, xboard and console lines alike (the UCI document allows arbitrary white
# space between tokens). Each line here is answered as its single-spaced form is.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
T=$'\t'
failed=0
# check NAME PATTERN N: the output has N lines matching PATTERN by now (after a wait).
check() {
    for _ in $(seq 50); do
        [ "$(count "$2")" -ge "$3" ] && break
        sleep 0.1
    done
    if [ "$(count "$2")" != "$3" ]; then
        echo "FAIL: $1: $(count "$2") x '$2', expected $3"
        failed=1
    fi
}

start_engine "$engine"
send uci
wait_for '^uciok$' 1
send "${T}isready"
send "  isready"
send "isready${T}"
send " ${T} isready ${T} "
check "isready" '^readyok$' 4
send "go${T}depth${T}3"
check "go with tabs" '^bestmove ' 1
send "  go depth 3"
check "go after spaces" '^bestmove ' 2
send "position${T}fen 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1"
send fen
check "position with a tab" '^8/8/8/4k3/8/8/4P3/4K3 w - -$' 1
send "position startpos moves${T}e2e4${T}c7c5"
send "${T}fen"
check "moves with tabs" '^rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6$' 1
send "${T}position${T}${T}startpos  moves e2e4  ${T}e7e5 "
send fen
check "position after a tab" '^rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6$' 1
send "setoption${T}name${T}MultiPV${T}value${T}3"
send "position fen 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1"
send "go depth 2"
check "setoption with tabs" '^info multipv 3 depth 2 ' 1
stop_engine

start_engine "$engine"
send xboard
send "protover${T}2"
check "protover with a tab" '^feature done=1$' 1
send "ping${T}5"
check "ping with a tab" '^pong 5$' 1
send "  ping 6"
check "ping after spaces" '^pong 6$' 1
send "setboard${T}8/8/8/4k3/8/8/4P3/4K3 w - - 0 1"
send fen
check "setboard with a tab" '^8/8/8/4k3/8/8/4P3/4K3 w - -$' 1
send "${T}force"
send "  e1d1"
send fen
check "move after spaces" '^8/8/8/4k3/8/8/4P3/3K4 b - -$' 1
send "sd${T}1"
send " ${T}go"
check "sd and go" '^move ' 1
stop_engine

start_engine "$engine"
send "${T}setboard 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1"
send " force"
send "  Kd1"
send "fen${T}"
check "console move after spaces" '8/8/8/4k3/8/8/4P3/3K4 b - -$' 1
send "  sd  1"
send "${T}new"
send "${T}e4"
check "console move and sd" '^move ' 1
stop_engine
[ "$failed" = 0 ] && echo "whitespace checks passed"
exit $failed
