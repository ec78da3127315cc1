#!/bin/bash
# Lines served during pondering and analysis: "hint" while xboard ponders answers with the
# move pondered on and the pondering goes on (it does not start again from depth 1); a
# line's command word is found as the command table finds it, so "st 5" during analysis is
# "st", not "stop", and "sto" is no command: the analysis goes on.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
failed=0

start_engine "$engine"
send xboard
send "protover 2"
send post
send hard
send new
send "st 1"
send e2e4
wait_for '^move ' 1
wait_for '^Hint: ' 1
sleep 0.3
pondered=$(grep '^Hint: ' output | head -1)
depth_ones=$(count '^  1 ')
send hint
wait_for '^Hint: ' 2
ticks=$(cpu_ticks)
sleep 0.5
[ "$(cpu_ticks)" -gt $((ticks + 10)) ] || report "the pondering search ended after hint"
[ "$(grep '^Hint: ' output | tail -1)" = "$pondered" ] ||
    report "hint answered '$(grep '^Hint: ' output | tail -1)', pondering on '$pondered'"
[ "$(count '^  1 ')" = "$depth_ones" ] || report "the pondering search started again after hint"
# The pondered move is a ponder hit: the engine answers within its second.
send "${pondered#Hint: }"
wait_for '^move ' 2 30
send force
stop_engine

for line in "st 5" "sto"; do
    start_engine "$engine"
    send xboard
    send "protover 2"
    send post
    send analyze
    wait_for '^ *[0-9][0-9]* ' 1
    send "$line"
    send .
    send "ping 1"
    wait_for '^pong 1$' 1
    [ "$(count '^stat01: ')" = 1 ] || report "'$line' ended the analysis"
    send exit
    stop_engine
done
[ "$failed" = 0 ] && echo "busy line checks passed"
exit $failed
