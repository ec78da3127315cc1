#!/bin/bash
# Reference figures for bench/perft_bench.cpp: the wall time of Debian's stockfish
# ("apt-get install stockfish") for "go perft" on the same positions, median of RUNS runs,
# less the median time of a run that only starts and quits.
set -eu
stockfish=${STOCKFISH:-/usr/games/stockfish}
runs=${RUNS:-5}

seconds() {  # seconds INPUT: wall time of one stockfish run
    local start end
    start=$(date +%s%N)
    printf '%s' "$1" | "$stockfish" > /dev/null
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}

median() {  # median INPUT: median of $runs runs, in microseconds
    for ((i = 0; i < runs; i++)); do seconds "$1"; done | sort -n | sed -n "$(( runs / 2 + 1 ))p"
}

base=$(median $'quit\n')
measure() {  # measure NAME POSITION DEPTH NODES
    local micros
    micros=$(( $(median $'position '"$2"$'\ngo perft '"$3"$'\nquit\n') - base ))
    awk -v n="$4" -v us="$micros" -v name="$1" -v d="$3" \
        'BEGIN { printf "stockfish perft %-9s depth %d: %d nodes, median %.2f Mnps (%d runs)\n", name, d, n, n / us, '"$runs"' }'
}
measure initial startpos 6 119060324
measure kiwipete "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 5 193690690
