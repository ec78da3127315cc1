#!/bin/bash
# WriteLog 1 in Talun.ini makes the engine append everything it prints (never the terminal
# highlight codes) and every line it reads to talun.log, also when a tab separates the key
# from its value; a key the reader does not take (lower case) leaves logging off.
set -u
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

run_in() {  # run_in DIR INI-TEXT
    mkdir -p "$1"
    printf "$2" > "$1/Talun.ini"
    (cd "$1" && printf 'xboard\nfen\nquit\n' | "$engine" > stdout.txt) || fail "$1: exit status"
}

run_in logged 'WriteLog 1\n'
[ -f logged/talun.log ] || fail "WriteLog 1 created no talun.log"
banner=$'\nTalun 8.0 RV (31-Dec-2010)\n\ninit input...\n'
cmp -s <(head -c ${#banner} logged/talun.log) <(printf '%s' "$banner") ||
    fail "the log does not begin with the banner and the init line"
# The log is standard output, with the lines read inserted where they were read: "xboard"
# (which no prompt precedes from a pipe) and "fen" after the start-up text, "quit" at the end.
grep -q $'\x1b' logged/stdout.txt && fail "highlight codes were sent to a pipe"
expected=$(sed -e '/^init input/,/^$/{/^$/s/$/\nxboard\nfen/}' logged/stdout.txt; printf 'quit\nx')
actual=$(cat logged/talun.log; printf 'x')
[ "$expected" == "$actual" ] || fail "log differs: $(diff <(printf '%s' "$expected") <(printf '%s' "$actual"))"

# A second run appends.
(cd logged && printf 'quit\n' | "$engine" > /dev/null) || fail "second run: exit status"
[ "$(grep -c '^init input\.\.\.$' logged/talun.log)" == 2 ] || fail "second run did not append"

run_in crlf 'WriteLog 1\r\n'
[ -f crlf/talun.log ] || fail "a carriage return after the value stopped logging"

run_in tab 'WriteLog\t1\n'
[ -f tab/talun.log ] || fail "a tab between key and value left logging off"
run_in lower 'writelog 1\n'
[ -e lower/talun.log ] && fail "a lower-case key switched logging on"
run_in zero 'WriteLog 0\nWriteLog 1\n'
[ -e zero/talun.log ] && fail "the second occurrence of a key was used"
echo "log checks passed"
