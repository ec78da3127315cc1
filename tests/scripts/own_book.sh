#!/bin/bash
# The OwnBook row under UCI, xboard and Talun.ini: announced with the value in force, and
# with it off (or UCI_AnalyseMode on, under UCI) a book position is searched like any other,
# with full lines. Under xboard the rows its own commands set are not announced.
set -u
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
echo "e4 e5 Nf3 Nc6" > book.txt

# A UCI session: the lines after "uci", then one search of the start position per setting.
uci_session() {
    {
        echo uci
        for setting in "$@"; do
            [ -n "$setting" ] && echo "setoption name $setting"
            printf 'position startpos\ngo movetime 300\n'
            sleep 0.6
        done
        echo quit
    } | "$engine"
}

out=$(uci_session "")
grep -qx 'option name OwnBook type check default true' <<< "$out" || fail "UCI: no OwnBook row"
grep -qx 'option name UCI_AnalyseMode type check default false' <<< "$out" ||
    fail "UCI: no UCI_AnalyseMode row"
grep -q '^info string book move e2e4' <<< "$out" || fail "UCI: the book was not used by default"

for setting in "OwnBook value false" "UCI_AnalyseMode value true"; do
    out=$(uci_session "$setting")
    ! grep -q 'book move' <<< "$out" || fail "UCI: a book move with $setting"
    grep -Eq '^info multipv 1 depth [5-9] .* pv( [a-h][1-8][a-h][1-8]){5}' <<< "$out" ||
        fail "UCI: no full lines with $setting"
done
# Back on, the book plays again.
out=$(uci_session "OwnBook value false" "OwnBook value true")
[ "$(grep -c '^bestmove' <<< "$out")" = 2 ] || fail "UCI: not two moves"
[ "$(grep -c 'book move' <<< "$out")" = 1 ] || fail "UCI: OwnBook true did not open the book"
out=$(uci_session "UCI_AnalyseMode value true" "UCI_AnalyseMode value false")
[ "$(grep -c 'book move' <<< "$out")" = 1 ] || fail "UCI: UCI_AnalyseMode false left it shut"

# xboard: the row, the features without the rows xboard sets itself, and the search.
xboard_session() {
    { printf 'xboard\nprotover 2\npost\nst 0.3\n%s\ngo\n' "$1"; sleep 0.8; echo quit; } | "$engine"
}
out=$(xboard_session "")
grep -qx 'feature option="OwnBook -check 1"' <<< "$out" || fail "xboard: no OwnBook row"
for row in Hash Threads Ponder UCI_Chess960 UCI_AnalyseMode; do
    ! grep -q "feature option=\"$row " <<< "$out" || fail "xboard: $row announced"
done
grep -q '^ 0 0 0 0      (e4 100%)' <<< "$out" || fail "xboard: the book was not used by default"
out=$(xboard_session "option OwnBook=0")
! grep -q '(e4 100%)' <<< "$out" || fail "xboard: a book move with OwnBook off"
grep -Eq '^ +[5-9] .*1\. [a-zA-Z].* 2\. ' <<< "$out" || fail "xboard: no full lines with OwnBook off"
grep -q '^move ' <<< "$out" || fail "xboard: no move with OwnBook off"

# Talun.ini sets it for both protocols, and the rows announce it.
echo "OwnBook 0" > Talun.ini
out=$(uci_session "")
grep -qx 'option name OwnBook type check default false' <<< "$out" || fail "Talun.ini: UCI row"
! grep -q 'book move' <<< "$out" || fail "Talun.ini: a book move with OwnBook 0"
out=$(xboard_session "")
grep -qx 'feature option="OwnBook -check 0"' <<< "$out" || fail "Talun.ini: xboard row"
echo "OwnBook true" > Talun.ini
out=$(uci_session "")
grep -q '^info string book move' <<< "$out" || fail "Talun.ini: OwnBook true left the book shut"
echo "OwnBook under UCI, xboard and Talun.ini"
