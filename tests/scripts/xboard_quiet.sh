#!/bin/bash
# A session as knights holds it: "xboard", "level 40 0 0" and moves, never "post". The
# interface reads any move-like text of a thinking line as a move, so after "xboard" the
# engine may send nothing but its feature lines, moves, pongs and empty lines: no FEN line,
# no iteration lines, no book line. Run once searching (an empty book) and once from the
# book the engine finds next to its build tree (when it is run from one).
set -u
engine=$(readlink -f "$1")
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; kill $pid 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/session.sh"

# session DIRECTORY: plays four moves as White's opponent would send them.
session() {
    cd "$1"
    start_engine "$engine"
    send xboard
    send "protover 2"
    wait_for '^feature .*done=1$' 1
    send new
    send "level 40 0 0"
    send "time 500"
    send "otim 500"
    local n=0
    for move in e2e4 g1f3 b1c3 f1c4; do
        send "$move"
        n=$((n + 1))
        wait_for '^move ' $n 200
        send "time 500"
        send "otim 500"
    done
    send "ping 9"
    wait_for '^pong 9$' 1
    send quit
    exec 3>&-
    wait $pid
    # What follows the start-up text, which ends at its first empty line after the banner.
    sed -n '/^init input/,$p' output | sed '1,/^$/d' > session
    others=$(grep -v -E '^$|^feature |^move [a-h][1-8][a-h][1-8][qrbn]?$|^pong 9$' session)
    [ -z "$others" ] || fail "lines other than moves: $others"
    echo "$1: $n moves, nothing else"
}

mkdir "$work/searching" "$work/booked"
: > "$work/searching/book.txt"
session "$work/searching"
session "$work/booked"
