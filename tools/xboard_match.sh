#!/bin/bash
# Plays talun against another engine in Debian's xboard (match mode, no GUI, under Xvfb) and
# fails on an illegal move, a loss on time by talun, a crash, a hang, an unfinished game or a
# start that xboard reports as failed.
# Usage: [BOOK=none] tools/xboard_match.sh TALUN OPPONENT GAMES [TIME [INCREMENT [OUTDIR]]]
#   TALUN     path of the talun executable
#   OPPONENT  an xboard engine command, such as fairymax or "phalanx -l- -b-"
#   TIME      minutes[:seconds] per game (default 0:30), INCREMENT seconds (default 0.3;
#             -1 for 40 moves per TIME, repeated)
#   OUTDIR    where the games (games.pgn) and xboard's debug log go (default: a temp dir)
#   BOOK=none starts talun in an empty directory instead of one with a small book.
#   UCI=1 runs talun as a UCI engine behind the PolyGlot adapter (package polyglot).
#   PONDER=1 lets both engines think on the opponent's time.
#   VARIANT=fischerandom plays Chess960 (xboard draws each game's start).
#   POSITIONS=FILE plays from the FENs of FILE, each twice with the colours reversed (with
#             VARIANT=fischerandom: Chess960 and double Chess960 starts).
#   XBOARD_OPTIONS="..." adds xboard options, such as "-showThinking true".
# Needs the packages xboard, xvfb and xauth, and the opponent's package.
set -u
talun=$(readlink -f "$1")
opponent=$2
games=$3
time_control=${4:-0:30}
increment=${5:-0.3}
outdir=${6:-$(mktemp -d)}
mkdir -p "$outdir"
outdir=$(readlink -f "$outdir")
xboard=/usr/games/xboard
export PATH="$PATH:/usr/games"  # where Debian puts the engines
for tool in "$xboard" xvfb-run; do
  command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done

# Each engine runs in its own directory. talun's gets a small opening book of its own, for
# varied openings from a few lines (unless BOOK=none).
mkdir -p "$outdir/talun" "$outdir/opponent"
[ "${BOOK:-}" = none ] || cat > "$outdir/talun/book.txt" << 'BOOK'
e2e4 e7e5 g1f3 b8c6 f1b5 a7a6
e2e4 e7e5 g1f3 b8c6 f1c4 f8c5
e2e4 c7c5 g1f3 d7d6 d2d4 c5d4
e2e4 c7c5 b1c3 b8c6 g2g3
e2e4 e7e6 d2d4 d7d5 b1c3 g8f6
e2e4 c7c6 d2d4 d7d5 e4e5
d2d4 d7d5 c2c4 e7e6 b1c3 g8f6
d2d4 g8f6 c2c4 g7g6 b1c3 f8g7
d2d4 g8f6 c2c4 e7e6 g1f3 b7b6
c2c4 e7e5 b1c3 g8f6 g1f3 b8c6
g1f3 d7d5 g2g3 g8f6 f1g2 c7c6
BOOK
pgn="$outdir/games.pgn"
rm -f "$pgn"

# A game lasts at most both clocks plus the increments of a long game; allow twice that. A
# negative increment is xboard's classical control, 40 moves per session: a long game has
# four sessions.
minutes=${time_control%%:*}
seconds=0
[[ $time_control == *:* ]] && seconds=${time_control#*:}
per_game=$(awk -v m="$minutes" -v s="$seconds" -v i="$increment" \
  'BEGIN { sessions = i < 0 ? 4 : 1; if (i < 0) i = 0
           print int(2 * ((m * 60 + s) * sessions + 150 * i) + 30) }')
limit=$((games * per_game * 2 + 60))

ponder=false
[ "${PONDER:-}" = 1 ] && ponder=true
first="$talun"
if [ "${UCI:-}" = 1 ]; then
  command -v polyglot > /dev/null || { echo "missing polyglot"; exit 77; }
  first="polyglot -noini -log true -lf $outdir/polyglot.log -ec $talun -ed $outdir/talun"
fi

extra=()
[ -n "${VARIANT:-}" ] && extra+=(-variant "$VARIANT")
[ -n "${POSITIONS:-}" ] && extra+=(-loadPositionFile "$(readlink -f "$POSITIONS")" -loadPositionIndex -2)

# No tablebase paths: Debian's ethereal-chess dies when it is given a Syzygy path.
extra+=(-egtFormats "")

cd "$outdir"
# xboard waiting on a dead engine ignores the TERM of the time-out: KILL follows.
timeout -k 10 "$limit" xvfb-run -a "$xboard" -noGUI -settingsFile /dev/null -saveSettingsOnExit false \
  -fcp "$first" -fd "$outdir/talun" -scp "$opponent" -sd "$outdir/opponent" \
  -matchGames "$games" -tc "$time_control" -inc "$increment" \
  -autoCallFlag true -ponderNextMove "$ponder" -popupExitMessage false \
  -saveGameFile "$pgn" -debugMode true -nameOfDebugFile "$outdir/xboard.debug" \
  "${extra[@]}" ${XBOARD_OPTIONS:-} > "$outdir/xboard.out" 2>&1
status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "hang: the match did not finish within $limit s"; exit 1
fi
if [ ! -f "$pgn" ]; then
  echo "no games were saved (xboard exit status $status)"; tail -20 "$outdir/xboard.out"; exit 1
fi

# Score from talun's point of view; talun is White in the odd games.
awk -v want="$games" '
  /^\[White "/ { white = $0 }
  /^\[Result "/ {
    n++
    match($0, /"[^"]*"/); r = substr($0, RSTART + 1, RLENGTH - 2)
    talunWhite = (white ~ /Talun/)
    if (r == "1-0") score += talunWhite ? 1 : 0
    else if (r == "0-1") score += talunWhite ? 0 : 1
    else if (r == "1/2-1/2") score += 0.5
    else unfinished++
  }
  END {
    printf "games %d of %d, talun scored %.1f\n", n, want, score
    if (n < want || unfinished > 0) { printf "unfinished games: %d\n", want - n + unfinished; exit 1 }
  }' "$pgn" || exit 1

# The lowest clock talun was told it had (xboard sends "time" in centiseconds).
awk '/>first : time [0-9-]+$/ { t = $NF + 0; if (n++ == 0 || t < low) low = t }
  END { if (n) printf "lowest clock of talun: %.2f s\n", low / 100 }' "$outdir/xboard.debug"

# xboard reports a start-up line it takes for a failure ("not found", ...) and plays on.
if grep -q "Failed to start" "$outdir/xboard.out"; then
  grep "Failed to start" "$outdir/xboard.out"; exit 1
fi

# Terminations that point at a fault of either engine or of the protocol.
# A loss on time is talun's fault only when its own flag fell.
time_losses=$(awk '/^\[White "/ { talunWhite = ($0 ~ /Talun/) }
  /wins on time/ { if (/\{White wins/ != talunWhite) print }' "$pgn")
opponent_flags=$(grep -c "wins on time" "$pgn")
faults=$(grep -i -E "illegal|forfeit|crash|exited|disconnect|killed|false claim|stalled" "$pgn")
faults=$(printf '%s\n%s' "$faults" "$time_losses" | sed '/^$/d')
if [ -n "$faults" ]; then
  echo "faults:"; echo "$faults" | sort | uniq -c; exit 1
fi
echo "no illegal moves, time losses of talun or crashes ($opponent_flags of the opponent's flags fell)"
