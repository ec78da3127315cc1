#!/bin/bash
# xboard lines that end the engine's turn are served promptly while it thinks (the protocol
# asks engines to poll for them): "force", "result", "new", "undo", "remove", "setboard" and
# "edit" stop the think at once, no move is announced, and then the line does what it asks.
# A "ping" behind the line is answered once it has been done, long before the move time.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
START='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -'
AFTER_E4='rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3'
failed=0
# case LINE FEN: the line 0.3 s into a 10 s think on the reply to 1. e4, then "ping" and
# "fen": the pong within 2 s, no move, and the position after the line.
case_of() {
    local line=$1 fen=$2 begin waited
    start_engine "$engine"
    send xboard
    send "protover 2"
    send new
    send "st 10"
    send e2e4
    sleep 0.3
    begin=$(now_ms)
    send "$line"
    send "ping 7"
    for _ in $(seq 200); do
        [ "$(count '^pong 7$')" = 1 ] && break
        sleep 0.01
    done
    waited=$(($(now_ms) - begin))
    send fen
    send "ping 8"
    for _ in $(seq 1200); do
        [ "$(count '^pong 8$')" = 1 ] && break
        sleep 0.01
    done
    if [ "$waited" -gt 2000 ]; then
        echo "FAIL: $line: pong after $waited ms"
        failed=1
    elif [ "$(count '^move ')" != 0 ]; then
        echo "FAIL: $line: a move was announced: $(grep '^move ' output)"
        failed=1
    elif [ "$(grep -c -x -F "$fen" output)" != 1 ]; then
        echo "FAIL: $line: the position is not '$fen': $(grep -B1 '^pong 8' output | head -1)"
        failed=1
    else
        printf '%-50s pong after %4d ms\n' "$line" "$waited"
    fi
    stop_engine
}

case_of force "$AFTER_E4"
case_of "result 1-0 {White resigns}" "$AFTER_E4"
case_of new "$START"
case_of undo "$START"
case_of remove "$START"
case_of "setboard 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1" "8/8/8/4k3/8/8/4P3/4K3 w - -"
case_of edit "$AFTER_E4"
[ "$failed" = 0 ] && echo "xboard interruption checks passed"
exit $failed
