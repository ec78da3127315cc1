#!/bin/bash
# Sloppy and hostile input (CRLF, NUL bytes, a megabyte line, huge and negative numbers in
# every numeric field, go twice, stop and ponderhit without a search, quit and the end of
# input during every kind of job, a reader that goes away): see lib/hostile_session.py.
set -u
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
exec python3 "$(dirname "$0")/lib/hostile_session.py" "$engine"
