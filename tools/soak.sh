#!/bin/bash
# Soak test: many very fast games of talun under xboard (no GUI, on a virtual display)
# against Debian's fairymax and phalanx, over the xboard protocol and through PolyGlot over
# UCI. Every game is checked for time forfeits, illegal moves, crashes and hangs; one line
# sums it all up. Exits 1 when talun caused any of them. Not part of make test.
# Usage: tools/soak.sh TALUN XBOARD_GAMES [POLYGLOT_GAMES [JOBS [OUTDIR]]]
#   XBOARD_GAMES    games over the xboard protocol, half against each opponent
#   POLYGLOT_GAMES  games through PolyGlot (default 0), split the same way
#   JOBS            matches played at once (default 4), each in a directory of its own
#   OUTDIR          where the matches keep their games and logs (default: a temp dir)
# SOAK_TC and SOAK_INC set the clock (default 0:02 and 0.02 s), SOAK_MATCH the games of one
# match (default 20); SOAK_PONDER=1 lets both engines think on the opponent's time and
# SOAK_THREADS=N gives talun N search threads. Needs xboard, xvfb, fairymax, phalanx and, for
# UCI, polyglot.
set -u
talun=$(readlink -f "$1")
xboard_games=$2
polyglot_games=${3:-0}
jobs=${4:-4}
outdir=${5:-$(mktemp -d)}
time_control=${SOAK_TC:-0:02}
increment=${SOAK_INC:-0.02}
match_size=${SOAK_MATCH:-20}
ponder=false
[ "${SOAK_PONDER:-}" = 1 ] && ponder=true
threads=${SOAK_THREADS:-1}
export PATH="$PATH:/usr/games"  # where Debian puts the engines and xboard
for tool in xboard Xvfb fairymax phalanx; do
  command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done
if [ "$polyglot_games" -gt 0 ]; then
  command -v polyglot > /dev/null || { echo "missing polyglot"; exit 77; }
fi
mkdir -p "$outdir"
outdir=$(readlink -f "$outdir")
book=$(dirname "$(readlink -f "$0")")/../data/book.txt

# One virtual display serves every match.
Xvfb -displayfd 3 -screen 0 640x480x8 -nolisten tcp 3> "$outdir/display" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2> /dev/null' EXIT
for _ in $(seq 50); do [ -s "$outdir/display" ] && break; sleep 0.1; done
[ -s "$outdir/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$outdir/display")"

# A game lasts at most both clocks plus the increments of a long game; a match that runs
# past twice that for all its games counts its missing games as hangs.
minutes=${time_control%%:*}
seconds=0
[[ $time_control == *:* ]] && seconds=${time_control#*:}
per_game=$(awk -v m="$minutes" -v s="$seconds" -v i="$increment" \
  'BEGIN { print int(2 * (2 * (m * 60 + s) + 300 * i) + 10) }')

# play_match DIR PROTOCOL OPPONENT GAMES
play_match() {
  local dir=$1 protocol=$2 opponent=$3 games=$4
  mkdir -p "$dir/talun" "$dir/opponent"
  # With no book at all, talun's start-up line "book.txt not found" makes xboard take it
  # for an engine that failed to start.
  cp "$book" "$dir/talun/book.txt"
  # The settings file sets the threads behind PolyGlot too, which passes no options on.
  echo "Threads $threads" > "$dir/talun/Talun.ini"
  local first=$talun
  [ "$protocol" = uci ] && first="polyglot -noini -ec $talun -ed $dir/talun"
  echo "$games" > "$dir/expected"
  (cd "$dir" && timeout $((games * per_game + 60)) xboard -noGUI -settingsFile /dev/null \
    -saveSettingsOnExit false -fcp "$first" -fd "$dir/talun" -scp "$opponent" \
    -sd "$dir/opponent" -matchGames "$games" -tc "$time_control" -inc "$increment" \
    -autoCallFlag true -ponderNextMove "$ponder" -smpCores "$threads" -popupExitMessage false \
    -saveGameFile "$dir/games.pgn" -debugMode true -nameOfDebugFile "$dir/xboard.debug" \
    > "$dir/xboard.out" 2>&1)
  echo $? > "$dir/status"
}

matches=()
add_matches() {  # PROTOCOL GAMES
  local protocol=$1 left=$2 n=0
  while [ "$left" -gt 0 ]; do
    local size=$((left < match_size ? left : match_size))
    local opponent="fairymax"
    [ $((n % 2)) = 1 ] && opponent="phalanx -l- -b-"
    matches+=("$protocol|$opponent|$size|$outdir/$protocol-$n")
    left=$((left - size))
    n=$((n + 1))
  done
}
add_matches xboard "$xboard_games"
add_matches uci "$polyglot_games"
for match in "${matches[@]}"; do
  IFS='|' read -r protocol opponent size dir <<< "$match"
  while [ "$(jobs -rp | wc -l)" -gt "$jobs" ]; do wait -n; done
  play_match "$dir" "$protocol" "$opponent" "$size" &
done
while [ "$(jobs -rp | wc -l)" -gt 1 ]; do wait -n; done  # all but Xvfb

# Each game's result comment tells how it ended; a fault is charged to the side that lost.
for match in "${matches[@]}"; do
  IFS='|' read -r protocol opponent size dir <<< "$match"
  touch "$dir/games.pgn"
  awk -v expected="$size" -v where="$dir" '
    /^\[White "/ { white = ($0 ~ /Talun/); next }
    /^\[/ { next }
    {
      text = text " " $0
      if ($NF !~ /^(1-0|0-1|1\/2-1\/2|\*)$/) next
      result = $NF
      comment = ""
      if (match(text, /\{[^{}]*\}[[:space:]]*[^[:space:]]+[[:space:]]*$/))
        comment = substr(text, RSTART, RLENGTH)
      text = ""
      games++
      talunLost = (result == "1-0" && !white) || (result == "0-1" && white)
      kind = ""
      if (result == "*") kind = "hang"
      else if (comment ~ /on time|time forfeit|flag/) kind = "forfeit"
      else if (comment ~ /[Ii]llegal|[Ii]nvalid|False/) kind = "illegal"
      else if (comment ~ /exit|crash|disconnect|killed|stalled|died|terminated/) kind = "crash"
      if (kind != "") print ((kind == "hang" || talunLost) ? "talun" : "opponent"), kind, where ": " comment
      if (result == "1/2-1/2") print "result draw"
      else if (result != "*") print "result", (talunLost ? "loss" : "win")
    }
    END { for (i = games; i < expected; i++) print "talun hang", where ": game missing" }
  ' "$dir/games.pgn"
  # An engine that dies between games leaves no result comment, only xboard's message.
  grep -h "exited unexpectedly" "$dir/xboard.out" "$dir/xboard.debug" 2> /dev/null | sort -u |
    sed -E "s|^.*(first\|second) chess program.*|\1 crash $dir: &|; s|^first|talun|; s|^second|opponent|"
done > "$outdir/findings.txt"

count() { grep -c "^$1 $2" "$outdir/findings.txt"; }
played=$(grep -c "^result" "$outdir/findings.txt")
faults=$(grep -c "^talun" "$outdir/findings.txt")
echo "soak: $played of $((xboard_games + polyglot_games)) games" \
  "($xboard_games xboard, $polyglot_games polyglot; $time_control + $increment s;" \
  "pondering $ponder, $threads threads)," \
  "talun +$(count result win) =$(count result draw) -$(count result loss);" \
  "talun faults: $(count talun forfeit) forfeits, $(count talun illegal) illegal moves," \
  "$(count talun crash) crashes, $(count talun hang) hangs;" \
  "opponent faults: $(count opponent forfeit) forfeits, $(count opponent illegal) illegal," \
  "$(count opponent crash) crashes; details in $outdir/findings.txt"
[ "$faults" = 0 ]
