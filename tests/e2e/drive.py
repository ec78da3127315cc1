#!/usr/bin/env python3
"""Runs the engine on a transcript's input and keeps its output. At each line
"@wait [N] REGEX" of the input (which is not sent) it pauses until the output has N (default
1) more matches of REGEX (^ and $ match at every line) than it had when the text before the
pause was sent: the lines after it then reach the engine once the job they follow has
answered, not while it runs. A line "@idle" pauses until the engine runs no thread but its
main one, so no job runs (for cases on one search thread, after a wait for the job's
output). Exits with the engine's status (124 when it ran out of time)."""
import os
import re
import subprocess
import sys
import threading
import time

engine, source, output, errors = sys.argv[1:5]
LIMIT = 120
parts = re.split(rb"^@(wait|idle) ?(.*)\n", open(source, "rb").read(), flags=re.M)
texts, kinds, waits = parts[0::3], parts[1::3], parts[2::3]

process = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=open(errors, "wb"))
seen = bytearray()
changed = threading.Condition()


def collect():
    with open(output, "wb") as out:
        while True:
            block = process.stdout.read1(65536)
            with changed:
                seen.extend(block)
                changed.notify_all()
            if not block:
                return
            out.write(block)
            out.flush()


reader = threading.Thread(target=collect)
reader.start()
deadline = time.time() + LIMIT
for i, text in enumerate(texts):
    done = None
    if i < len(waits):
        wait_line = waits[i]
        if kinds[i] == b"idle":
            done = lambda: len(os.listdir(f"/proc/{process.pid}/task")) == 1
        else:
            count, _, regex = wait_line.partition(b" ") if wait_line.split(b" ")[0].isdigit() else (b"1", 0, wait_line)
            pattern = re.compile(regex, re.M)
            with changed:
                target = len(pattern.findall(seen)) + int(count)
            done = lambda: len(pattern.findall(seen)) >= target
    try:
        process.stdin.write(text)
        process.stdin.flush()
    except BrokenPipeError:  # the engine has ended
        break
    if done:
        with changed:
            # A job's end prints nothing of its own: the threads are looked at now and then.
            while not (done() or process.poll() is not None) and time.time() < deadline:
                changed.wait(0.002)
try:
    process.stdin.close()
except BrokenPipeError:
    pass
try:
    status = process.wait(timeout=max(deadline - time.time(), 1))
except subprocess.TimeoutExpired:
    process.kill()
    status = 124
reader.join()
sys.exit(128 - status if status < 0 else status)
