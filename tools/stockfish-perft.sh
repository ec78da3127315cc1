#!/bin/bash
# stockfish-perft.sh [TALUN]: perft speed of the engine (default build/64/talun) against
# Debian's stockfish ("apt-get install stockfish", its "go perft") side by side: each case
# is run RUNS times (default 3) by both programs in turns, each run timed from start to
# exit less the median time of a run that only starts and quits; prints the median speeds
# and their ratio, and fails when the engine's total is not the published one (for the
# Chess960 cases, the one of Debian's stockfish 15.1).
set -eu
talun=$(realpath "${1:-build/64/talun}")
stockfish=${STOCKFISH:-/usr/games/stockfish}
runs=${RUNS:-3}
if [ ! -x "$stockfish" ]; then
  echo "perft against stockfish skipped: no stockfish at $stockfish (apt-get install stockfish)"
  exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

micros() {  # micros PROGRAM INPUT: wall time of one run, in microseconds; output kept
  local start end
  start=$(date +%s%N)
  (cd "$scratch" && printf '%s' "$2" | "$1" > "$scratch/output")
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() {  # median of the numbers on standard input
  sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
startup() {  # startup PROGRAM: median time of a run that only quits
  for ((i = 0; i < 5; i++)); do micros "$1" $'quit\n'; done | median
}
talun_start=$(startup "$talun")
stockfish_start=$(startup "$stockfish")

# talun_micros FEN DEPTH: wall time of one perft run of the engine, in microseconds; output
# kept. The engine ends a running perft on quit and at the end of its input, so quit goes in
# only once the total has come (or the engine has gone).
talun_micros() {
  local start end line from to pid
  : > "$scratch/output"
  start=$(date +%s%N)
  coproc engine { cd "$scratch" && exec "$talun"; }
  # Copies of the pipes, which bash closes when the engine ends.
  pid=$engine_PID
  exec {from}<&"${engine[0]}" {to}>&"${engine[1]}"
  printf 'setboard %s\nperft %s\n' "$1" "$2" >&"$to"
  while IFS= read -r line <&"$from"; do
    printf '%s\n' "$line" >> "$scratch/output"
    [[ $line == " Nodes: "* ]] && break
  done
  printf 'quit\n' >&"$to" 2> /dev/null || true
  exec {to}>&-
  cat <&"$from" >> "$scratch/output"
  exec {from}<&-
  wait "$pid" || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

measure() {  # measure NAME FEN DEPTH NODES [STOCKFISH_SETUP]
  local talun_times=() stockfish_times=() setup=${5:-}
  for ((run = 0; run < runs; run++)); do
    talun_times+=($(talun_micros "$2" "$3"))
    if ! grep -q "^ Nodes: $4\$" "$scratch/output"; then
      echo "MISMATCH $1 depth $3: the engine's total is not $4" >&2
      exit 1
    fi
    stockfish_times+=($(micros "$stockfish" "$setup""position fen $2"$'\n'"go perft $3"$'\nquit\n'))
  done
  local t s
  t=$(printf '%s\n' "${talun_times[@]}" | median)
  s=$(printf '%s\n' "${stockfish_times[@]}" | median)
  awk -v n="$4" -v t=$((t - talun_start)) -v s=$((s - stockfish_start)) -v name="$1" \
    -v d="$3" -v runs="$runs" 'BEGIN {
      printf "perft %-8s depth %d: %11.0f nodes, talun %7.2f Mnps, stockfish %7.2f Mnps, ratio %.2f (medians of %d runs)\n",
        name, d, n, n / t, n / s, s / t, runs }'
}
start=rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR
kiwipete=r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R
measure initial "$start w KQkq - 0 1" 6 119060324
measure initial "$start w KQkq - 0 1" 7 3195901860
measure kiwipete "$kiwipete w KQkq - 0 1" 5 193690690
measure kiwipete "$kiwipete w KQkq - 0 1" 6 8031647685
# Chess960: a middle game with rights on both wings, a double-Chess960 start (Shredder-FEN).
chess960=$'setoption name UCI_Chess960 value true\n'
measure c960mid "bqr1kbnr/ppppp2p/2n2p2/6p1/B1P5/2Q4P/PP1PPPP1/RK2BNRN b GAhc - 1 4" 6 675225154 \
  "$chess960"
measure c960dbl "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/QNBBNRKR w HFca - 0 1" 6 121109031 "$chess960"
