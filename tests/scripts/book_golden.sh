#!/bin/bash
# Books built from the same games must be the same bytes on every build: the 64-bit and the
# 32-bit engine both have to reproduce the committed files.
set -u
engine=$1
data=$2/scripts/book_golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/games.pgn" "$work/"
cd "$work"
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
printf '%s\n' "book import games.pgn 30" "book save all.bin" "book clean" \
    "book import games.pgn 12 b" "book save black.bin" "quit" | "$engine" > output.txt
status=0
for name in all black; do
    if ! cmp "$name.bin" "$data/$name.bin"; then
        echo "FAIL: $name.bin differs from $data/$name.bin"
        status=1
    fi
done
exit $status
