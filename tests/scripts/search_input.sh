#!/bin/bash
# Lines that arrive while the engine searches, fed with delays through a pipe: "quit" ends
# the engine at once, the end of input once the search has taken its time, "isready" is
# answered, "?" makes it move, a move typed during analysis restarts the analysis from the
# new position, and junk of any kind is dropped without harm.
set -u
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
fail() {
    echo "FAIL: $*"
    exit 1
}
now_ms() { date +%s%3N; }

# run NAME SECONDS-ALLOWED < input: keeps the engine's output in NAME.out, its exit status
# in status and its run time in elapsed (ms).
run() {
    local start
    start=$(now_ms)
    timeout "$2" "$engine" > "$1.out" 2> "$1.err"
    status=$?
    elapsed=$(($(now_ms) - start))
    [ "$status" = 124 ] && fail "$1: still running after $2 s"
    return 0
}

# "quit" during a long search ends the program at once, without a move.
run quit 20 < <(echo "st 60"; echo go; sleep 1; echo quit)
[ "$status" = 0 ] || fail "quit: exit status $status"
grep -q "^move " quit.out && fail "quit: a move was announced"
[ "$elapsed" -lt 5000 ] || fail "quit: took $elapsed ms"

# The end of standard input during a timed search: the search takes its time, the move
# is announced, then the program ends.
run eof 20 < <(echo "st 2"; echo go; sleep 0.5)
[ "$status" = 0 ] || fail "eof: exit status $status"
grep -q "^move " eof.out || fail "eof: no move was announced"
[ "$elapsed" -ge 1900 ] || fail "eof: ended after $elapsed ms"

# "isready" is answered while thinking; "st" is not "stop"; "ping" is answered once the move
# is made, as the protocol has it; "?" makes the engine move at once.
run move_now 20 < <(echo xboard; echo post; echo "st 60"; echo go; sleep 1; echo isready; echo "st 1"
    echo "ping 5"; sleep 1; echo "?"; sleep 1; echo quit)
[ "$status" = 0 ] || fail "move_now: exit status $status"
grep -q "^readyok$" move_now.out || fail "move_now: no readyok"
[ "$(grep -c '^move ' move_now.out)" = 1 ] || fail "move_now: expected one move"
[ "$(grep -n '^pong 5$' move_now.out | cut -d: -f1)" -gt \
    "$(grep -n '^move ' move_now.out | cut -d: -f1)" ] 2> /dev/null ||
    fail "move_now: ping not answered after the move"
[ "$elapsed" -lt 10000 ] || fail "move_now: took $elapsed ms"
[ "$(grep -n '^readyok$' move_now.out | cut -d: -f1)" -lt \
    "$(grep -n '^move ' move_now.out | cut -d: -f1)" ] || fail "move_now: readyok after the move"

# "new" aborts without a move and then starts the new game.
run abort 20 < <(echo xboard; echo post; echo "st 60"; echo force; echo e2e4; echo go; sleep 1; echo new
    sleep 0.5; echo fen; echo quit)
grep -q "^move " abort.out && fail "abort: a move was announced after new"
grep -q "^rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -$" abort.out ||
    fail "abort: the board was not reset by new"

# A move typed during analysis is played and the analysis starts again from the new
# position, as after "undo"; "exit" ends it and the loop goes on.
run analyze 20 < <(echo xboard; echo post; echo analyze; sleep 1; echo e2e4; sleep 1; echo undo; sleep 1
    echo exit; sleep 0.5; echo fen; echo quit)
[ "$status" = 0 ] || fail "analyze: exit status $status"
start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
after_e4="rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"
[ "$(grep -c -x "$start_fen" analyze.out)" = 3 ] ||
    fail "analyze: expected the start position for the first analysis, after undo, and from fen"
[ "$(grep -c -x "$after_e4" analyze.out)" = 1 ] || fail "analyze: no analysis after e2e4"
grep -q "^move " analyze.out && fail "analyze: a move was announced"

# Junk while thinking: long lines, NUL bytes, odd MultiPV values; the move still comes.
long=$(head -c 20000 /dev/zero | tr '\0' 'x')
run junk 30 < <(echo xboard; echo post; echo "st 3"; echo go; sleep 0.5
    echo "setoption name Hash value $long"; printf 'a\0b\0\0\n'
    echo "setoption name MultiPV value 100000"; echo "setoption name MultiPV"
    echo "setoption name MultiPV value -5"; echo "setoption name MultiPV value 0"
    echo "$long"; echo "setoption"; echo ""; printf '\r\n'; sleep 4; echo quit)
[ "$status" = 0 ] || fail "junk: exit status $status"
[ "$(grep -c '^move ' junk.out)" = 1 ] || fail "junk: expected one move"
# In UCI mode root moves started after the first second are reported as they begin; a
# MultiPV change during analysis takes effect from the next report on.
run uci 20 < <(echo uci; echo "go movetime 2500"; sleep 3; echo analyze
    echo "setoption name MultiPV value 3"; sleep 2; echo stop; sleep 0.5; echo quit)
[ "$status" = 0 ] || fail "uci: exit status $status"
grep -q "^info currmove [a-h][1-8][a-h][1-8][nbrq]* currmovenumber [0-9]*$" uci.out ||
    fail "uci: no currmove lines"
# No report of the "go" search with a time below a second follows a currmove line.
awk '/^bestmove/ { exit } /currmove/ { seen = 1 }
    seen && / time / { for (i = 1; i < NF; i++) if ($i == "time" && $(i + 1) <= 1000) bad = 1 }
    END { exit bad }' uci.out || fail "uci: currmove lines within the first second"
grep -q "^info multipv 3 " uci.out || fail "uci: MultiPV 3 during analysis gave no third line"
grep -q "currmove" move_now.out && fail "xboard: currmove lines outside UCI mode"
echo "search input checks passed"
