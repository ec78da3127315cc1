#!/bin/bash
# "book import" runs as a job: the engine answers "isready" at once however long the file
# is, "stop" ends the import (the games read so far stay in the book) and "quit" ends the
# engine, even on an endless input such as /dev/zero; the progress is printed as before.
set -u
engine=$1
source_dir=$2
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
: > book.txt
failed=0
# waited_ms N PATTERN: milliseconds until PATTERN has occurred N times (at most 5 s).
waited_ms() {
    local begin
    begin=$(now_ms)
    for _ in $(seq 500); do
        [ "$(count "$2")" -ge "$1" ] && break
        sleep 0.01
    done
    echo $(($(now_ms) - begin))
}
for _ in $(seq 3000); do cat "$source_dir/e2e/cases/book_import.dir/games.pgn"; done > many.pgn

start_engine "$engine"
send "book import /dev/zero"
sleep 0.3
send isready
ms=$(waited_ms 1 'readyok$')
[ "$ms" -lt 2000 ] || report "isready during an endless import: no answer after $ms ms"
send stop
sleep 0.3
ticks=$(cpu_ticks)
sleep 0.5
[ "$(cpu_ticks)" -le $((ticks + 5)) ] || report "the import went on after stop"
# A long import is answered at once and ends with its totals; stop keeps what it read.
send "book import many.pgn"
send isready
ms=$(waited_ms 2 'readyok$')
[ "$ms" -lt 2000 ] || report "isready during a long import: no answer after $ms ms"
wait_for 'Games: 18000, nodes: 118$' 1 600
send "book clean"
send "book import many.pgn"
sleep 0.2
send stop
send bk
send isready
wait_for 'readyok$' 3
grep -q ' e4 [0-9]*%' output || report "the games read before stop are not in the book"
send "book import /dev/zero"
sleep 0.3
begin=$(now_ms)
send quit
for _ in $(seq 200); do kill -0 $pid 2> /dev/null || break; sleep 0.01; done
kill -0 $pid 2> /dev/null && report "quit did not end an endless import"
echo "quit during an endless import: $(($(now_ms) - begin)) ms"
kill $pid 2> /dev/null
[ "$failed" = 0 ] && echo "book import job checks passed"
exit $failed
