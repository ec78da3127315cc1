#!/bin/bash
# Installs the Debian packages the build and the tests need, when they are missing.
missing=()
command -v cmake > /dev/null || missing+=(cmake)
command -v g++ > /dev/null || missing+=(g++)
command -v make > /dev/null || missing+=(make)
command -v file > /dev/null || missing+=(file)
# The SPRT tool, its tests, the hostile-session script test and the transcript driver
# (tests/e2e/drive.py).
command -v python3 > /dev/null || missing+=(python3)
# The install test renders the man page.
command -v groff > /dev/null || missing+=(groff-base)
command -v man > /dev/null || missing+=(man-db)
# A test builds the engine in a fresh clone of the source.
command -v git > /dev/null || missing+=(git)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(libgtest-dev)
dpkg -s g++-multilib > /dev/null 2>&1 || missing+=(g++-multilib)
# The adapter through which a test runs the engine behind an xboard-speaking interface.
[ -x /usr/games/polyglot ] || missing+=(polyglot)
# Matches under xboard without a display, against ethereal-chess behind polyglot.
[ -x /usr/games/xboard ] || missing+=(xboard)
command -v xvfb-run > /dev/null || missing+=(xvfb)
command -v xauth > /dev/null || missing+=(xauth)
[ -x /usr/games/ethereal-chess ] || missing+=(ethereal-chess)
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" != 0 ]; then
  echo "missing packages: ${missing[*]}; install them or run this as root" >&2
  exit 1
fi
apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
