#!/bin/bash
# --help, -h and --version answer on standard output and end with status 0 without reading
# the input or writing a file; any other argument starts the engine as none does.
set -u
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

version=$("$engine" --version < /dev/null) || fail "--version exits with $?"
[[ "$version" =~ ^Talun\ [0-9][^$'\n']*$ ]] || fail "--version printed: $version"
# The version is the one the protocols name.
printf 'uci\nquit\n' | "$engine" | grep -qx "id name ${version% (*}" ||
    fail "UCI names another version than: $version"

for argument in --help -h; do
    usage=$(echo quit | "$engine" "$argument") || fail "$argument exits with $?"
    for expected in 'Usage: talun \[bench \| --help \| --version\]' 'xboard' 'UCI' \
        'bench ' 'man talun' 'README'; do
        grep -q -- "$expected" <<< "$usage" || fail "$argument says nothing of $expected"
    done
    ! grep -q 'main hash\|init input' <<< "$usage" || fail "$argument started the engine"
done
[ "$("$engine" --help)" = "$("$engine" -h)" ] || fail "-h and --help differ"
[ -z "$(ls -A)" ] || fail "files written: $(ls -A)"

# Not an answer: the engine starts and reads its commands.
for argument in --helpful -help --Version version ''; do
    out=$(printf 'uci\nquit\n' | "$engine" "$argument") || fail "'$argument' exits with $?"
    grep -q '^uciok$' <<< "$out" || fail "'$argument' did not start the engine"
done
echo "usage and version answered; other arguments ignored"
