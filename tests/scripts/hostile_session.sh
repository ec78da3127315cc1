#!/bin/bash
# Sloppy and hostile input (CRLF, NUL bytes, a megabyte line, huge and negative numbers in
# every numeric field, go twice, stop and ponderhit without a search, quit and the end of
# input during every kind of job, a reader that goes away): see lib/hostile_session.py.
set -u
engine=$1
source "$(dirname "$0")/lib/session.sh"
enter_session_dir
# An empty book here, so that the one the engine finds next to its build tree stays unused.
: > book.txt
# Not exec: the session directory is removed when the script ends.
python3 "$(dirname "$0")/lib/hostile_session.py" "$engine"
