#!/bin/bash
# xboard sends "time" and "otim" before every move; they must not undo "st" and "sd". Under
# "st 1" the move comes after about a second, and "sd 4" under a five-minute clock searches
# to depth 4 and no deeper.
set -u
engine=$(readlink -f "$1")
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
start_engine "$engine"
send xboard
send "protover 2"
wait_for '^feature .*done=1$' 1
fen="r1bq1rk1/p1p1bpp1/1pn1pn1p/3p4/2PP3B/2N1PN2/PP3PPP/2RQKB1R w K - 0 9"

send new
send post
send "st 1"
send force
send "setboard $fen"
send "time 100"
send "otim 100"
begin=$(now_ms)
send go
wait_for '^move ' 1 50
elapsed=$(($(now_ms) - begin))
[ "$elapsed" -ge 600 ] || fail "st 1 with time 100: moved after $elapsed ms"
[ "$elapsed" -le 1500 ] || fail "st 1 with time 100: moved after $elapsed ms"

send new
send "level 40 5 0"
send "sd 4"
send force
send "setboard $fen"
send "time 30000"
send "otim 30000"
send go
wait_for '^move ' 2 100
last=$(awk '/^move /{n++} n == 1 && $1 ~ /^[0-9]+$/ && NF > 4 {d = $1} END {print d}' output)
[ "$last" = 4 ] || fail "sd 4 under level 40 5 0 and time 30000: depth $last"
stop_engine
echo "st 1: $elapsed ms; sd 4: depth $last"
