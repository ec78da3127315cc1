#!/bin/bash
# compare-speed.sh BASELINE_BUILD BUILD...: search speed of builds of the engine side by
# side, measured in turns within one run (ROUNDS rounds, default 5, each in the reverse order
# of the one before) so that a machine that speeds up or slows down meanwhile favours none;
# prints the median nodes per second of each and its ratio to the baseline's. Each build
# directory holds a talun and, for engines without the bench command, its search_bench.
# "talun bench" (its last line: "N nodes N nps") is used when every engine has it, else the
# search benchmark of each build, whose every timed pass gives one figure. With
# XBOARD_ST=SECONDS, timed xboard moves instead (st SECONDS, one move of each of four
# positions a round, thinking posted): each move gives one figure, the nodes and the speed
# of its last finished iteration; their node counts differ, as timed searches do.
set -eu
if [ $# -lt 2 ]; then
  echo "usage: $0 BASELINE_BUILD BUILD..." >&2
  exit 2
fi
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
base=${builds[0]}
rounds=${ROUNDS:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bench_line() {  # bench_line BUILD: the last line of "talun bench", run where no book is
  (cd "$scratch" && timeout 900 "$1/talun" bench < /dev/null 2> /dev/null | tail -1) || true
}
has_bench() {
  [[ $(bench_line "$1") =~ ^[0-9]+\ nodes\ [0-9]+\ nps$ ]]
}
source_name="talun bench"
figures() { bench_line "$1" | awk '{ print $1, $3 }'; }
for build in "${builds[@]}"; do
  if ! has_bench "$build"; then
    source_name="search_bench"
    figures() { "$1/search_bench" | awk '/^run / { print $3, $(NF - 3) }'; }
  fi
done
xboard_positions=(
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
  "r2q1rk1/pp1bbppp/2nppn2/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 10"
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "8/5pk1/6p1/8/3R4/6PP/r4PK1/8 w - - 0 1"
)
if [ -n "${XBOARD_ST:-}" ]; then
  source_name="xboard moves at st $XBOARD_ST"
  # Input stays open until the move is surely out: the end of input would end the think.
  figures() {
    for fen in "${xboard_positions[@]}"; do
      { printf 'xboard\nprotover 2\npost\nst %s\nsetboard %s\ngo\n' "$XBOARD_ST" "$fen"
        sleep "$(awk -v s="$XBOARD_ST" 'BEGIN { print s * 1.5 + 1 }')"
        echo quit
      } | (cd "$scratch" && "$1/talun" 2> /dev/null) |
        awk '$1 ~ /^[0-9]+$/ && $3 ~ /^[0-9]+$/ && $4 ~ /^[0-9]+$/ && NF >= 5 { n = $4; t = $3 }
             /^move / { if (t > 0) printf "%d %.0f\n", n, n * 100 / t }'
    done
  }
fi

order=("${builds[@]}")
for ((round = 0; round < rounds; round++)); do
  for build in "${order[@]}"; do
    figures "$build" | sed "s|^|$build |" >> "$scratch/figures"
  done
  reversed=()
  for build in "${order[@]}"; do reversed=("$build" "${reversed[@]}"); done
  order=("${reversed[@]}")
done

median() {  # median BUILD: the median rate of that build's figures
  awk -v b="$1" '$1 == b { print $3 }' "$scratch/figures" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
nodes() {  # nodes BUILD: the node counts seen for that build
  awk -v b="$1" '$1 == b { print $2 }' "$scratch/figures" | sort -u | tr '\n' ' '
}
base_rate=$(median "$base")
count=$(awk -v b="$base" '$1 == b' "$scratch/figures" | wc -l)
echo "search speed, $source_name, $rounds rounds in turns, medians of $count figures each:"
for build in "${builds[@]}"; do
  rate=$(median "$build")
  awk -v b="$build" -v n="$(nodes "$build")" -v r="$rate" -v base="$base_rate" \
    -v timed="${XBOARD_ST:-}" 'BEGIN {
      if (timed != "") n = "(timed) "
      printf "  %-36s nodes %s %10.0f nps  ratio %.3f\n", b, n, r, r / base }'
  if [ -z "${XBOARD_ST:-}" ] && [ "$(nodes "$build")" != "$(nodes "$base")" ]; then
    echo "  (its node count differs from the baseline's: it searches another tree)"
  fi
done
