#!/bin/bash
# 200 engines started at once, each asked for its first move from the start position with
# the shipped book, choose in proportion to the book's counts: a chi-square test over 1.e4,
# 1.d4, 1.c4 and the rest, with the 0.01% bound of three degrees of freedom (21.1). Engines
# started in the same second that chose alike, or a draw that favoured a move, would fail it.
set -u
engine=$(readlink -f "$1")
book=$(readlink -f "$2/../data/book.txt")
[ -f "$book" ] || { echo "no shipped book"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$book" book.txt
# The first move of each book line is the move it counts for.
awk '{ print $1 }' book.txt | sort | uniq -c > counts.txt

for run in $(seq 200); do echo "$run"; done |
    xargs -P 6 -I{} sh -c 'printf "go\nquit\n" | "$0" | sed -n "s/.*move \([a-h][1-8][a-h][1-8]\).*/\1/p" > "first.{}"' "$engine"
cat first.* > moves.txt
[ "$(wc -l < moves.txt)" = 200 ] || { echo "FAIL: $(wc -l < moves.txt) moves from 200 starts"; exit 1; }

awk '
    function group(move) {
        if (move == "e4" || move == "e2e4") return "e4"
        if (move == "d4" || move == "d2d4") return "d4"
        if (move == "c4" || move == "c2c4") return "c4"
        return "rest"
    }
    FNR == NR { expected[group($2)] += $1; total += $1; next }
    { seen[group($1)]++; n++ }
    END {
        for (g in expected) {
            e = expected[g] / total * n
            chi += (seen[g] - e) ^ 2 / e
            printf "%s %d of %d (expected %.1f)\n", g, seen[g], n, e
        }
        printf "chi-square %.2f\n", chi
        if (chi > 21.1) { print "FAIL: the choices do not follow the counts"; exit 1 }
    }' counts.txt moves.txt
