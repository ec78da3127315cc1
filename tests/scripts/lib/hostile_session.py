"""What sloppy and hostile interfaces send, each case in an engine of its own: every answer
must be what a user expects, and the engine must stay usable (it answers isready or ping
afterwards) or end when told to."""
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

ENGINE = sys.argv[1]
failures = []


class Engine:
    def __init__(self, ignore_sigpipe=False):
        def prepare():
            if ignore_sigpipe:
                signal.signal(signal.SIGPIPE, signal.SIG_IGN)

        self.process = subprocess.Popen([ENGINE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, preexec_fn=prepare)
        self.text = b""
        self.lock = threading.Lock()
        # Read all along, so that the engine never waits on a full pipe.
        self.reader = threading.Thread(target=self.collect, daemon=True)
        self.reader.start()

    def collect(self):
        descriptor = self.process.stdout.fileno()
        try:
            while chunk := os.read(descriptor, 65536):
                with self.lock:
                    self.text += chunk
        except OSError:
            pass

    def output(self):
        with self.lock:
            return self.text

    def send(self, data):
        if isinstance(data, str):
            data = data.encode("latin-1")
        try:
            self.process.stdin.write(data)
            self.process.stdin.flush()
        except BrokenPipeError:
            pass

    # Waits until the output (from offset on) matches pattern; the match or None.
    def wait_for(self, pattern, seconds=30, offset=0):
        end = time.time() + seconds
        while time.time() < end:
            found = re.search(pattern.encode("latin-1"), self.output()[offset:], re.M)
            if found:
                return found
            if self.process.poll() is not None:
                self.reader.join(1)
                return re.search(pattern.encode("latin-1"), self.output()[offset:], re.M)
            time.sleep(0.01)
        return None

    def usable(self, case):
        mark = len(self.output())
        self.send("isready\n")
        # At the console the answer follows the prompt.
        if not self.wait_for("readyok$", offset=mark):
            fail(case, "no readyok afterwards")

    # Ends the engine: closes its input (or sends line first) and gives its exit status.
    def finish(self, line=None, seconds=10):
        if line is not None:
            self.send(line)
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            status = self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        return status


def fail(case, why):
    failures.append(f"{case}: {why}")
    print("FAIL:", failures[-1], flush=True)


started = time.time()


def section(name):
    print("%6.1f s: %s" % (time.time() - started, name), file=sys.stderr, flush=True)


def uci_engine():
    engine = Engine()
    engine.send("uci\n")
    engine.wait_for("^uciok")
    return engine


section('Carriage returns before the newline, i')
# Carriage returns before the newline, in every mode.
engine = Engine()
engine.send("new\r\nsd 1\r\nforce\r\ne2e4\r\nfen\r\n")
if not engine.wait_for(r"Black\(1\): rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\r?$"):
    fail("crlf console", "the move or fen was not taken")
engine.send("xboard\r\nprotover 2\r\nping 3\r\n")
if not engine.wait_for("^pong 3\r?$"):
    fail("crlf xboard", "no pong 3")
engine.send("uci\r\nisready\r\nposition fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\r\n")
engine.send("go infinite\r\n")
time.sleep(0.3)
engine.send("stop\r\n")
if not engine.wait_for("^bestmove d1d8"):
    fail("crlf uci", "stop did not stop go infinite")
if engine.finish("quit\r\n") != 0:
    fail("crlf uci", "quit did not end the engine")

section('NUL bytes read as spaces: they hide no')
# NUL bytes read as spaces: they hide nothing.
engine = uci_engine()
engine.send(b"position startpos moves e2e4\0e7e5\n\0\0\nisready\0junk\n")
if not engine.wait_for("^readyok"):
    fail("nul", "no readyok for isready followed by a NUL")
mark = len(engine.output())
engine.send("go depth 1\n")
found = engine.wait_for("^bestmove (\\S+)", offset=mark)
if not found or found.group(1) not in (b"g1f3", b"b1c3", b"d2d4", b"f1c4", b"d1h5", b"f1b5",
                                       b"b1a3", b"g1e2", b"d1f3", b"d1g4", b"f1d3", b"f1e2",
                                       b"f1a6", b"a2a3", b"a2a4", b"b2b3", b"b2b4", b"c2c3",
                                       b"c2c4", b"d2d3", b"f2f3", b"f2f4", b"g2g3", b"g2g4",
                                       b"h2h3", b"h2h4", b"g1h3", b"e1e2", b"b1c3"):
    fail("nul", "the moves after the NUL were not both played: %r" % (found and found.group(1)))
engine.usable("nul")
engine.finish("quit\n")

section('A line of a megabyte is dropped (or an')
# A line of a megabyte is dropped (or answered piece by piece) and the engine goes on.
for mode in ("uci\n", "xboard\n", ""):
    engine = Engine()
    engine.send(mode)
    engine.send("x" * (1 << 20) + "\n")
    engine.send("9" * (1 << 20) + "\n")
    engine.usable("1 MB line " + (mode.strip() or "console"))
    engine.finish("quit\n")

section('Huge, negative and malformed numbers i')
# Huge, negative and malformed numbers in every numeric field: every go is answered with a
# move, no limit wraps into a search without end, and the engine stays usable.
NUMBERS = ["99999999999999999999", "-99999999999999999999", "-1", "0", "abc", "2147483648"]
engine = uci_engine()
for value in NUMBERS:
    for name in ("Hash", "Threads", "MultiPV", "UCI_Elo", "LimitKNPS", "Move Overhead"):
        engine.send(f"setoption name {name} value {value}\n")
    engine.send("setoption name Threads value 1\nsetoption name Hash value 16\n")
    engine.send("setoption name UCI_LimitStrength value false\nsetoption name MultiPV value 1\n")
    for field in ("wtime", "btime", "winc", "binc", "movestogo", "depth", "nodes", "movetime",
                  "mate"):
        mark = len(engine.output())
        # Whatever the field does, the node limit after it bounds the search.
        engine.send(f"position startpos\ngo {field} {value} nodes 5000\n")
        if not engine.wait_for("^bestmove [a-h][1-8][a-h][1-8]", offset=mark):
            fail("numbers", f"no move for go {field} {value}")
    # A huge clock may be thought on for long: "stop" answers it.
    mark = len(engine.output())
    engine.send(f"position startpos\ngo wtime {value} btime {value}\n")
    time.sleep(0.2)
    engine.send("stop\n")
    if not engine.wait_for("^bestmove [a-h][1-8][a-h][1-8]", offset=mark):
        fail("numbers", f"no move for go wtime {value} btime {value}")
engine.usable("numbers uci")
engine.finish("quit\n")

engine = Engine()
engine.send("xboard\nprotover 2\nnew\nforce\n")
for value in NUMBERS:
    for command in ("level {v} {v} {v}", "st {v}", "sd {v}", "sn {v}", "time {v}", "otim {v}",
                    "cores {v}", "memory 16", "cores 1", "ping {v}"):
        engine.send(command.format(v=value) + "\n")
    engine.send("sn 5000\n")
    mark = len(engine.output())
    engine.send("go\n")
    if not engine.wait_for("^move [a-h][1-8][a-h][1-8]", offset=mark):
        fail("numbers", f"no xboard move after fields of {value}")
    engine.send("force\n")
mark = len(engine.output())
engine.send("ping 99\n")
if not engine.wait_for("^pong 99", offset=mark):
    fail("numbers xboard", "no pong afterwards")
engine.finish("quit\n")

section('go twice: one search, one answer each,')
# go twice: one search, one answer each, and a stop answered once.
engine = uci_engine()
engine.send("position startpos\ngo infinite\ngo infinite\n")
time.sleep(0.5)
engine.send("stop\n")
engine.wait_for("^bestmove")
time.sleep(0.5)
engine.send("stop\n")
engine.usable("go twice")
if engine.output().count(b"\nbestmove") > 2:
    fail("go twice", "more answers than searches")
engine.finish("quit\n")

section('stop and ponderhit with no search: no ')
# stop and ponderhit with no search: no answer, and nothing broken.
engine = uci_engine()
mark = len(engine.output())
engine.send("stop\nponderhit\nstop\n")
engine.usable("stop without a search")
if b"bestmove" in engine.output()[mark:]:
    fail("stop without a search", "a move was announced")
engine.finish("quit\n")

section('quit ends every kind of job at once, th')
# quit ends every kind of job at once, the end of input those without a bound (as stop ends
# them); a bounded one is left to its end.
suite = tempfile.NamedTemporaryFile("w", suffix=".epd", delete=False)
suite.write("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5;\n" * 5)
suite.close()
JOBS = {
    "search": ("uci\nposition startpos\ngo infinite\n", True),
    "ponder": ("uci\nposition startpos moves e2e4\ngo ponder wtime 60000 btime 60000\n", True),
    "thinking": ("st 60\ngo\n", False),
    "thinking without limits": ("st 0\ngo\n", True),
    "analysis": ("xboard\nanalyze\n", True),
    "xboard pondering": ("xboard\nnew\nhard\nst 1\ngo\n", True),
    "epdtest": (f"epdtest {suite.name} 60\n", False),
    "perft": ("perft 12\n", False),
}
for job, (lines, unbounded) in JOBS.items():
    for ending in ("quit\n", None):
        if ending is None and not unbounded:
            continue
        engine = Engine()
        engine.send(lines)
        time.sleep(1.5 if job == "xboard pondering" else 0.5)
        start = time.time()
        status = engine.finish(ending, seconds=10)
        how = "quit" if ending else "end of input"
        if status != 0:
            fail(f"{how} during {job}", f"exit status {status}")
        elif time.time() - start > 5:
            fail(f"{how} during {job}", "took %.1f s" % (time.time() - start))
os.unlink(suite.name)

section('An engine whose reader has gone, its i')
# An engine whose reader has gone, its input still open and SIGPIPE ignored, ends instead of
# analysing on at full load.
engine = Engine(ignore_sigpipe=True)
engine.send("xboard\npost\nanalyze\n")
engine.wait_for("^ *[0-9]+ ")
engine.process.stdout.close()
try:
    status = engine.process.wait(10)
    if status == 0:
        fail("reader gone", "exit status 0")
except subprocess.TimeoutExpired:
    fail("reader gone", "still running 10 s after its reader went")
    engine.process.kill()
    engine.process.wait()

sys.exit(1 if failures else 0)
