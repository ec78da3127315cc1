#!/bin/bash
# "make install-files" into a temporary prefix: the engine, its book, the test suite, a
# PolyGlot settings file, the man page, the README and xboard's plugin file and logo land
# where Debian's engines put theirs, under DESTDIR as under a plain prefix, and nothing
# else; the engine started in the share directory finds its book and runs the suite.
set -u
engine=$1
repo=$(cd "$2/.." && pwd)
prefix=$(mktemp -d)
staging=$(mktemp -d)
trap 'rm -rf "$prefix" "$staging"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

installed="bin/talun
share/doc/talun/README.md
share/games/plugins/logos/talun.png
share/games/plugins/xboard/talun.eng
share/man/man6/talun.6.gz
share/talun/book.txt
share/talun/polyglot.ini
share/talun/tactics.epd"

# A package build installs into DESTDIR, and the files name the prefix they will have.
make -s -C "$repo" install-files DESTDIR="$staging" PREFIX=/usr TALUN="$engine" ||
    fail "install-files with DESTDIR"
[ "$(cd "$staging/usr" && find . -type f | sed 's|^\./||' | sort)" = "$installed" ] ||
    fail "the files under DESTDIR/usr: $(cd "$staging" && find . -type f | sort | tr '\n' ' ')"
[ "$(cd "$staging" && ls)" = usr ] || fail "files outside DESTDIR/PREFIX"
[ "$(cat "$staging/usr/share/games/plugins/xboard/talun.eng")" = "plugin spec 0.0
/usr/bin/talun
chess,fischerandom" ] || fail "talun.eng: $(cat "$staging/usr/share/games/plugins/xboard/talun.eng")"
grep -qx 'EngineCommand = /usr/bin/talun' "$staging/usr/share/talun/polyglot.ini" ||
    fail "EngineCommand under DESTDIR"
file "$staging/usr/share/games/plugins/logos/talun.png" | grep -q 'PNG image data, 100 x 50' ||
    fail "the logo is no 100x50 PNG"
# The page reads cleanly: groff has nothing to warn about and man shows its sections.
page=$staging/usr/share/man/man6/talun.6.gz
warnings=$(zcat "$page" | groff -man -Tutf8 -ww 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"
if command -v man > /dev/null; then
    shown=$(MANWIDTH=80 man -l "$page" 2> /dev/null)
    for section in NAME SYNOPSIS ARGUMENTS PROTOCOLS 'ENGINE OPTIONS' 'TIME CONTROL' \
        'GRAPHICAL INTERFACES' FILES; do
        grep -qx "$section" <<< "$shown" || fail "man -l shows no $section"
    done
fi

make -s -C "$repo" install-files PREFIX="$prefix" TALUN="$engine" || fail "install-files"
[ "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)" = "$installed" ] ||
    fail "the files under PREFIX"
share=$prefix/share/talun
[ -x "$prefix/bin/talun" ] || fail "no executable talun in bin"
grep -qx "EngineDir = $share" "$share/polyglot.ini" || fail "EngineDir in polyglot.ini"
grep -qx "EngineCommand = $prefix/bin/talun" "$share/polyglot.ini" || fail "EngineCommand"

cd "$share"
# Standard input stays open until the suite is through: the searches poll it, and an end of
# input or a "quit" read meanwhile would end the run.
{
    printf 'uci\nisready\nepdtest tactics.epd 0.2 1\n'
    for _ in $(seq 600); do
        grep -Eq '^Score: [0-9]+ / 44$' out.txt 2> /dev/null && break
        sleep 0.1
    done
    echo quit
} | timeout 120 "$prefix/bin/talun" > out.txt
grep -q '^book.txt: [0-9]* nodes$' out.txt || fail "the book was not read"
grep -q '^readyok$' out.txt || fail "no readyok"
grep -Eq '^Score: [0-9]+ / 44$' out.txt || fail "the suite did not run through"
grep -E '^Score: ' out.txt | tail -1
