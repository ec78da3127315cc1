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
# The opponent is not what is tested: under load ethereal behind polyglot sometimes loses
# on time at its first moves (before talun has pondered once) or stops answering, so such
# a leg is played again, at most three times in all.
play_leg() {  # uci attempt
    local uci=$1 dir="$work/match$1-$2"
    PONDER=1 UCI=$uci bash "$tools/xboard_match.sh" "$engine" "$opponent" $((2 - uci)) 0:05 0.05 "$dir" \
        > "$dir.out" 2>&1
    local status=$?
    cat "$dir.out"
    if [ $status != 0 ]; then
        grep -q '^hang:' "$dir.out" && return 2
        echo "--- xboard's end of log:"; tail -30 "$dir/xboard.debug" 2>/dev/null
        return 1
    fi
    # The engine was told to ponder, and pondered.
    if [ "$uci" = 1 ]; then
        local log="$dir/polyglot.log"
        if ! grep -q "Adapter->Engine: go .*ponder" "$log"; then
            grep -q "(0 of the opponent's flags fell)" "$dir.out" || return 2
            echo "FAIL: PolyGlot sent no go ponder"; return 1
        fi
        echo "PolyGlot: $(grep -c 'Adapter->Engine: go .*ponder' "$log") go ponder," \
            "$(grep -c 'Adapter->Engine: ponderhit' "$log") ponderhit"
    else
        grep -q ">first : hard" "$dir/xboard.debug" || { echo "FAIL: xboard sent no hard"; return 1; }
    fi
    return 0
}
for uci in 0 1; do
    for attempt in 1 2 3; do
        play_leg $uci $attempt
        status=$?
        [ $status = 0 ] && break
        [ $status = 1 ] && exit 1
        echo "the opponent flagged before talun pondered, or a side stopped answering: played again"
        if [ $attempt = 3 ]; then
            echo "--- xboard's end of log:"; tail -30 "$work/match$uci-$attempt/xboard.debug" 2>/dev/null
            exit 1
        fi
    done
done
