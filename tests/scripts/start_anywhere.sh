#!/bin/bash
# Started in a directory without a book, the engine reads the one installed next to it
# (PREFIX/share/talun for PREFIX/bin/talun) or the project's data/ (for build/NAME/talun),
# and whatever it finds or misses, no start-up line holds the words by which interfaces
# recognise a failed start ("not found", "No such file").
set -u
engine=$(readlink -f "$1")
source_dir=$(readlink -f "$2/..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$work/out.txt"; exit 1; }

# start EXECUTABLE: runs it in an empty directory, asking for the book moves of the start.
start() {
    rm -rf "$work/empty" && mkdir "$work/empty"
    (cd "$work/empty" && printf 'bk\nquit\n' | timeout 20 "$1" > "$work/out.txt" 2>&1)
    grep -q -E "not found|No such file" "$work/out.txt" && fail "$1: a line that reads as a failed start"
    return 0
}

mkdir -p "$work/prefix/bin" "$work/prefix/share/talun" "$work/alone/a/b"
cp "$engine" "$work/prefix/bin/talun"
printf 'd2d4 d7d5\nd2d4 g8f6\n' > "$work/prefix/share/talun/book.txt"
start "$work/prefix/bin/talun"
grep -q "^reading $work/prefix/share/talun/book.txt\.\.\.$" "$work/out.txt" || fail "installed book not read"
grep -q ":  d4 100%$" "$work/out.txt" || fail "installed book not used"

cp "$engine" "$work/alone/a/b/talun"
start "$work/alone/a/b/talun"
grep -q "^no book file: the book is empty$" "$work/out.txt" || fail "no word of the empty book"

if [ "$engine" = "$source_dir/build/$(basename "$(dirname "$engine")")/talun" ]; then
    start "$engine"
    grep -q "^reading $source_dir/data/book.txt\.\.\.$" "$work/out.txt" || fail "project book not read"
    grep -q ":  e4 [0-9]*%, d4 " "$work/out.txt" || fail "project book not used"
fi
echo "ok"
