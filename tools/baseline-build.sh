#!/bin/bash
# baseline-build.sh COMMIT DIR: builds the 64-bit engine of COMMIT (and its search benchmark,
# where that commit has one) in DIR, from the commit's files alone, so that speed can be
# compared with the working tree side by side. DIR/src holds the files, DIR/build the build;
# a DIR already holding that commit's build is left as it is.
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 COMMIT DIR" >&2
  exit 2
fi
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse --verify --quiet "$1^{commit}") || {
  echo "$0: no commit $1" >&2
  exit 2
}
dir=$2
if [ -f "$dir/commit" ] && [ "$(cat "$dir/commit")" = "$commit" ] && [ -x "$dir/build/talun" ]; then
  exit 0
fi
rm -rf "$dir/src" "$dir/build" "$dir/commit"
mkdir -p "$dir/src"
git -C "$repo" archive "$commit" | tar -x -C "$dir/src"
targets=(talun)
[ -f "$dir/src/bench/search_bench.cpp" ] && targets+=(search_bench)
cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$dir/build" -j "${JOBS:-6}" --target "${targets[@]}" > "$dir/build.log" 2>&1 || {
  tail -20 "$dir/build.log" >&2
  exit 1
}
echo "$commit" > "$dir/commit"
