#!/bin/bash
# pgo-build.sh DIR [CMAKE_OPTION...]: a profile-guided, link-time optimised build of the
# engine and its benchmark programs in DIR. An instrumented build (DIR/train) first runs the
# search benchmark (or "talun bench" where the engine has it) and perft counts; the compiler
# then lays out DIR's build by the branch and call counts seen there. The engine's bench
# signature is checked against the plain build's (tests/bench_signature), where the tree has
# one. TARGETS (default: the engine and every benchmark program) names what DIR builds.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 DIR [CMAKE_OPTION...]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
shift
jobs=${JOBS:-6}
train=$out/train
profile=$out/profile
rm -rf "$profile"
# The compiler CMake takes: a -DCMAKE_CXX_COMPILER option, else $CXX, else c++. Clang writes
# raw profiles that its llvm-profdata merges; GCC reads its own directly.
compiler=${CXX:-c++}
for option in "$@"; do
  [[ $option == -DCMAKE_CXX_COMPILER=* ]] && compiler=${option#*=}
done
if "$compiler" --version 2> /dev/null | grep -q clang; then
  profdata=$(dirname "$(readlink -f "$(command -v "$compiler")")")/llvm-profdata
  generate="-fprofile-generate=$profile"
  use="-fprofile-use=$profile/talun.profdata -Wno-profile-instr-unprofiled -Wno-profile-instr-out-of-date"
else
  generate="-fprofile-generate=$profile -fprofile-update=single -fprofile-prefix-path=$train"
  use="-fprofile-use=$profile -fprofile-correction -fprofile-prefix-path=$out -Wno-missing-profile"
fi
# The profile files are named after the object files relative to each build directory, so
# that the second build finds the first one's.
cmake -S "$root" -B "$train" "$@" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$generate" \
  > /dev/null
trained=(talun)
[ -f "$root/bench/search_bench.cpp" ] && trained+=(search_bench)
cmake --build "$train" -j "$jobs" --target "${trained[@]}" > "$out/train.log" 2>&1 || {
  tail -20 "$out/train.log" >&2
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
if [[ $("$train/talun" bench < /dev/null 2> /dev/null | tail -1) =~ ^[0-9]+\ nodes ]]; then
  :
else
  "$train/search_bench" > /dev/null
fi
for position in "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" \
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"; do
  # Quit and the end of input end a running perft: quit goes in once its total has come.
  coproc trainee { exec "$train/talun"; }
  printf 'setboard %s\nperft 5\n' "$position" >&"${trainee[1]}"
  while IFS= read -r line <&"${trainee[0]}" && [[ $line != " Nodes: "* ]]; do :; done
  echo quit >&"${trainee[1]}"
  wait "$trainee_PID"
done
cd "$root"
[ -z "${profdata:-}" ] || "$profdata" merge -o "$profile/talun.profdata" "$profile"/*.profraw
cmake -S "$root" -B "$out" "$@" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON \
  -DCMAKE_CXX_FLAGS="$use" \
  -Wno-dev > /dev/null
if [ -n "${TARGETS:-}" ]; then
  read -r -a programs <<< "$TARGETS"
else
  programs=(talun)
  for source in "$root"/bench/*.cpp; do programs+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$out" -j "$jobs" --target "${programs[@]}"
if [ -f "$root/tests/bench_signature" ]; then
  expected=$(cat "$root/tests/bench_signature")
  nodes=$(cd "$scratch" && "$out/talun" bench < /dev/null 2> /dev/null | tail -1 | cut -d' ' -f1)
  if [ "$nodes" != "$expected" ]; then
    echo "$0: the profile-guided engine searches $nodes bench nodes, not $expected" >&2
    exit 1
  fi
fi
