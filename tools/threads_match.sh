#!/bin/bash
# Plays talun on several threads against an opponent under xboard (tools/xboard_match.sh,
# which also fails on illegal moves, forfeits and crashes), in several instances at once,
# and prints the score and the Elo difference with its 95% error margin.
# Usage: tools/threads_match.sh TALUN THREADS OPPONENT GAMES INSTANCES [TIME [INC [OUTDIR]]]
#   THREADS    search threads of the talun under test (set through its Talun.ini)
#   OPPONENT   "self" for the same talun on one thread, or an xboard engine command such as
#              fairymax or "phalanx -l- -b-"
#   GAMES      games in all, shared out over INSTANCES matches run side by side (each
#              instance plays an even number of games, so colours alternate evenly)
#   TIME, INC  as for xboard_match.sh; defaults 0:10 and 0.1
#   OUTDIR     one directory per instance with its games and logs (default: a temp dir)
# Each instance runs xboard, Xvfb and both engines; only one engine thinks at a time, so an
# instance keeps about THREADS cores busy while talun thinks and one while its opponent does.
set -u
talun=$(readlink -f "$1")
threads=$2
opponent=$3
games=$4
instances=$5
time_control=${6:-0:10}
increment=${7:-0.1}
outdir=${8:-$(mktemp -d)}
here=$(dirname "$(readlink -f "$0")")
[ "$opponent" = self ] && opponent=$talun
per_instance=$(((games + instances - 1) / instances))
per_instance=$((per_instance + per_instance % 2))

# xboard sends both engines the same "cores" (1 unless -smpCores is given): the talun under
# test is started through a filter that keeps the line from it, so its Talun.ini holds.
mkdir -p "$outdir"
tested="$outdir/talun-on-$threads-threads"
printf '#!/bin/sh\ngrep --line-buffered -v "^cores " | exec "%s"\n' "$talun" > "$tested"
chmod +x "$tested"

pids=()
for i in $(seq "$instances"); do
    dir="$outdir/match$i"
    mkdir -p "$dir/talun" "$dir/opponent"
    printf 'Threads %s\n' "$threads" > "$dir/talun/Talun.ini"
    # talun as the opponent reads the same book as the one under test.
    [ "$opponent" = "$talun" ] && cp "$here/../data/book.txt" "$dir/opponent/"
    bash "$here/xboard_match.sh" "$tested" "$opponent" "$per_instance" "$time_control" \
        "$increment" "$dir" > "$dir/match.out" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; echo "instance $((i + 1)):"; cat "$outdir/match$((i + 1))/match.out"; }
done

# The talun under test is the first engine: White in the odd games of each instance. Both
# engines may carry the same name, so colours are told by the game's place in the file.
awk -v threads="$threads" '
    /^\[Event / { game = FNR == 1 ? 1 : game + 1 }
    /^\[Result "/ {
        match($0, /"[^"]*"/); r = substr($0, RSTART + 1, RLENGTH - 2)
        white = (game % 2 == 1)
        if (r == "1/2-1/2") draws++
        else if ((r == "1-0") == white && (r == "1-0" || r == "0-1")) wins++
        else if (r == "1-0" || r == "0-1") losses++
    }
    END {
        n = wins + draws + losses
        if (n == 0) { print "no finished games"; exit 1 }
        p = (wins + draws / 2) / n
        var = (wins * (1 - p) ^ 2 + draws * (0.5 - p) ^ 2 + losses * p ^ 2) / n
        margin = 1.96 * sqrt(var / n)
        printf "talun on %d threads: %d games, +%d =%d -%d, score %.1f%%\n", threads, n, wins,
            draws, losses, 100 * p
        if (p <= 0 || p >= 1) { print "Elo difference: unbounded (no game lost or won)"; exit }
        lo = p - margin; hi = p + margin
        if (lo <= 0) lo = 0.5 / n
        if (hi >= 1) hi = 1 - 0.5 / n
        printf "Elo difference %+.0f, 95%% interval %+.0f to %+.0f\n", elo(p), elo(lo), elo(hi)
    }
    function elo(x) { return -400 * log(1 / x - 1) / log(10) }' "$outdir"/match*/games.pgn
exit $status
