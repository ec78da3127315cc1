#!/bin/bash
# The end of input, as when a script pipes its lines in: a job bounded by depth, nodes, time
# or clock, perft, the EPD runner, the bench and the mirror test run to their end and print
# their results, and the lines held behind them are served; "go infinite", pondering and
# analysis end as "stop" (or xboard's "exit") ends them, with their result; then the engine
# exits. "quit" still ends everything at once.
set -u
engine=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
: > book.txt
# Every case runs; each fault is reported with the end of its output.
failed=0
fail() {
    echo "FAIL: $*"
    [ -f "$name.out" ] && tail -5 "$name.out"
    failed=1
    return 1
}
now_ms() { date +%s%3N; }
F="fen r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 9"
G="fen 2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1P2PNP1/PB1NQPBP/R4RK1 b - - 5 12"
head -3 "$source_dir/suites/tactics.epd" > three.epd

# run NAME LINES PATTERN COUNT: pipes the lines (printf's escapes) into the engine, which
# must exit with status 0 within 60 s having printed COUNT lines matching PATTERN.
run() {
    name=$1
    local start status
    start=$(now_ms)
    printf "$2" | timeout 60 "$engine" > "$name.out" 2> "$name.err"
    status=$?
    elapsed=$(($(now_ms) - start))
    [ "$status" = 124 ] && fail "$name: still running after 60 s"
    [ "$status" = 0 ] || fail "$name: exit status $status" || return 1
    [ "$(grep -c -e "$3" "$name.out")" = "$4" ] ||
        fail "$name: $(grep -c -e "$3" "$name.out") x '$3', expected $4"
}

run uci_depth "uci\nposition $F\ngo depth 8\n" '^bestmove [a-h][1-8][a-h][1-8]' 1
run uci_depth_2 "uci\nposition $F\ngo depth 2\n" '^bestmove [a-h][1-8][a-h][1-8]' 1
run uci_nodes "uci\nposition $F\ngo nodes 20000\n" '^bestmove [a-h][1-8][a-h][1-8]' 1
run uci_movetime "uci\nposition $F\ngo movetime 300\n" '^bestmove [a-h][1-8][a-h][1-8]' 1
[ "$elapsed" -ge 290 ] || fail "uci_movetime: ended after $elapsed ms"
run uci_clock "uci\nposition $F\ngo wtime 3000 btime 3000\n" '^bestmove [a-h][1-8][a-h][1-8]' 1
run uci_infinite "uci\nposition $F\ngo infinite\n" '^bestmove [a-h][1-8][a-h][1-8]' 1
run uci_ponder "uci\nposition $F\ngo ponder wtime 60000 btime 60000\n" \
    '^bestmove [a-h][1-8][a-h][1-8]' 1
# The lines held behind a search run after it, each search to its end.
run uci_held "uci\nposition $F\ngo infinite\nposition $G\ngo depth 4\nisready\n" \
    '^bestmove [a-h][1-8][a-h][1-8]\|^readyok' 3
run uci_mate "uci\nposition fen R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1\ngo depth 5\n" \
    '^bestmove 0000$' 1
run perft "perft 4\n" '^ Nodes: 197281$' 1
run console_move "setboard r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2N1PN2/PP2BPPP/R1BQ1RK1 b - - 0 9
sd 6\nh6\n" '^move [a-h][1-8][a-h][1-8]' 1
run xboard_move "xboard\nsetboard r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 9
st 0.5\ngo\n" '^move [a-h][1-8][a-h][1-8]' 1
run xboard_analysis "xboard\npost\nanalyze\n" '^rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -$' 1
run xboard_ponder "xboard\nnew\nhard\nst 0.3\ngo\n" '^move ' 1
run epdtest "epdtest three.epd 0.2 1\n" '^Score: 3 / 3$' 1
run mirror_test "mt three.epd\n" 'id "tactics.0[123]";$' 3
run bench "bench\n" ' nodes [0-9]* nps$' 1
# quit ends everything at once, the lines before it still read.
run quit "uci\nposition $F\ngo depth 60\nisready\nquit\n" '^bestmove' 0
[ "$elapsed" -lt 5000 ] || fail "quit: took $elapsed ms"
[ "$failed" = 0 ] && echo "end of input checks passed"
exit $failed
