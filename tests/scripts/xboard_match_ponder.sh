#!/bin/bash
# Pondering on both sides under Debian's xboard (no GUI) against ethereal-chess behind
# polyglot, two games at 5 seconds and 0.05 per move, then one game with talun as a UCI engine behind PolyGlot (which
# turns xboard's pondering into "go ponder" and "ponderhit"): every game must be played to
# its end without an illegal move or a loss on time.
set -u
engine=$(readlink -f "$1")
tools=$(readlink -f "$2/../tools")
export PATH="$PATH:/usr/games"
for tool in /usr/games/xboard xvfb-run polyglot ethereal-chess; do
    command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done
# Four engines share the processor while both ponder: the sanitizer build is too slow for
# this control, and its pondering protocol is checked by xboard_ponder.sh.
if grep -q __asan_init "$engine"; then
    echo "sanitizer build: skipped"
    exit 77
fi
# Not fairymax: Debian's 5.0b dies at random on xboard's "computer" (a segmentation fault
# in about a third of starts), and xboard then waits for it until the test's time is up.
opponent="polyglot -noini -ec ethereal-chess"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for uci in 0 1; do
    games=$((2 - uci))
    PONDER=1 UCI=$uci bash "$tools/xboard_match.sh" "$engine" "$opponent" $games 0:05 0.05 "$work/match$uci"
    status=$?
    if [ $status != 0 ]; then
        echo "--- xboard's end of log:"; tail -30 "$work/match$uci/xboard.debug" 2>/dev/null
        exit $status
    fi
    # The engine was told to ponder, and pondered.
    if [ $uci = 1 ]; then
        log="$work/match$uci/polyglot.log"
        grep -q "Adapter->Engine: go .*ponder" "$log" || { echo "FAIL: PolyGlot sent no go ponder"; exit 1; }
        echo "PolyGlot: $(grep -c 'Adapter->Engine: go .*ponder' "$log") go ponder," \
            "$(grep -c 'Adapter->Engine: ponderhit' "$log") ponderhit"
    else
        grep -q ">first : hard" "$work/match$uci/xboard.debug" || { echo "FAIL: xboard sent no hard"; exit 1; }
    fi
done
