#!/bin/bash
# The engine is delivered as one statically linked executable. The sanitizer build links its
# runtime dynamically and is skipped (exit code 77).
set -u
engine=$1
info=$(file -L "$engine")
echo "$info"
case "$info" in
    *"statically linked"*) exit 0 ;;
esac
if grep -q __asan_init "$engine"; then
    echo "sanitizer build: dynamic by design, skipped"
    exit 77
fi
echo "FAIL: not statically linked"
exit 1
