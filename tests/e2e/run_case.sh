#!/bin/bash
# Runs one transcript: CASE.in is piped into the engine in a fresh working directory that
# holds the files of CASE.dir (if any; a link there, to a fixture another test shares, is
# copied as the file it names); the output, passed through CASE.sed when present
# (to mask run-dependent fields such as times, and output another case pins: the option
# list is pinned in uci_options and, in xboard's form, in xboard), must equal CASE.out byte
# for byte. A line "@wait [N] REGEX" of CASE.in is not sent: the lines after it wait until
# the engine has printed N more matches of REGEX (drive.py), so they reach it after the job
# they follow has answered.
# With REGENERATE set, the output is written to CASE.out instead (tools/regenerate-transcripts.sh).
# The engine runs from a copy inside that directory, so the book next to the build tree is
# not found and only CASE.dir decides which book the case has.
set -u
engine=$1
case_base=$2
driver=$(cd "$(dirname "$0")" && pwd)/drive.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$case_base.dir" ]; then cp -rL "$case_base.dir/." "$work/"; fi
mkdir -p "$work/.engine/bin"
cp "$engine" "$work/.engine/bin/talun"
engine="$work/.engine/bin/talun"
cd "$work"
python3 "$driver" "$engine" "$case_base.in" actual.raw stderr.txt
status=$?
if [ -f "$case_base.sed" ]; then sed -E -f "$case_base.sed" actual.raw > actual.txt; else cp actual.raw actual.txt; fi
expected_status=0
if [ -f "$case_base.status" ]; then expected_status=$(cat "$case_base.status"); fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; cat stderr.txt; exit 1
fi
if [ -n "${REGENERATE:-}" ]; then cp actual.txt "$case_base.out"; exit 0; fi
if ! cmp -s actual.txt "$case_base.out"; then
  echo "output differs from $case_base.out:"
  diff <(cat -A "$case_base.out") <(cat -A actual.txt) | head -60
  exit 1
fi
