#!/usr/bin/env python3
"""Pipelined UCI load: writes bursts of lines without waiting for the answers, so that
several "go"s are in flight with "stop", "ponderhit" and "isready" queued behind them, and
checks what an interface relies on: every "go" gets exactly one "bestmove", in order, legal
in the position of its own "go" (and so is its ponder move after it), every "isready" one
"readyok", the engine is idle once it has answered, and "quit" ends it.

    tools/uci_stress.py ENGINE [--gos N] [--threads 1,4] [--seed S] [--checker PATH]

--gos is the number of "go"s for each Threads value. The legal moves come from "go perft 1"
of Debian's stockfish when it is installed, else from the engine's own "perft 1" in an engine
process of its own (--checker names either). A sanitizer report on the engine's standard
error fails the run. Prints the figures and exits 1 on any fault."""
import argparse
import os
import random
import re
import subprocess
import sys
import threading
import time

# Positions out of the book and a few in it: both sides to move, checks, castling, en
# passant, promotions, and finished games, whose answer is "bestmove 0000".
POSITIONS = [
    "fen r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 9",
    "fen 2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1P2PNP1/PB1NQPBP/R4RK1 b - - 5 12",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "fen 8/8/4k3/3p4/3P4/4K3/8/8 b - - 0 1",
    "fen 8/P7/8/8/8/8/6p1/k6K w - - 0 1",
    "fen 4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",
    "fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "fen R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1",
    "fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "startpos",
    "startpos moves e2e4 e7e5 g1f3",
    "startpos moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 d1c2 e8g8 a2a3 b4c3 c2c3 b7b6 c1g5",
]


class Legality:
    """Legal moves of UCI positions, from a checker engine's perft 1."""

    def __init__(self, path):
        self.stockfish = "stockfish" in os.path.basename(path)
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.known = {}
        self.ask("uci\n", lambda line: line == "uciok")

    def ask(self, lines, last):
        self.process.stdin.write(lines)
        self.process.stdin.flush()
        answer = []
        for line in self.process.stdout:
            line = line.rstrip("\n")
            answer.append(line)
            if last(line):
                return answer
        raise RuntimeError("the checker engine ended")

    def moves(self, position):
        if position not in self.known:
            if self.stockfish:
                answer = self.ask(f"position {position}\ngo perft 1\n",
                                  lambda line: line.startswith("Nodes searched"))
                found = [m.group(1) for m in map(re.compile(r"^([a-h][1-8][a-h][1-8][qrbn]?): ").match, answer) if m]
            else:
                answer = self.ask(f"position {position}\nperft 1\n",
                                  lambda line: line.startswith(" Nodes:"))
                found = [m.group(1) for m in map(re.compile(r"^ ([a-h][1-8][a-h][1-8][qrbn]?) - ").match, answer) if m]
            self.known[position] = set(found)
        return self.known[position]

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.close()
        self.process.wait()


class Engine:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.lines = []
        self.errors = bytearray()
        self.changed = threading.Condition()
        threading.Thread(target=self.read_output, daemon=True).start()
        threading.Thread(target=self.read_errors, daemon=True).start()

    def read_output(self):
        for raw in self.process.stdout:
            with self.changed:
                self.lines.append(raw.decode("latin-1").rstrip("\r\n"))
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def read_errors(self):
        while block := self.process.stderr.read1(65536):
            self.errors.extend(block)

    def send(self, text):
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    # Waits until count() is at least target; False after seconds.
    def wait_until(self, count, target, seconds):
        end = time.time() + seconds
        with self.changed:
            while count() < target:
                left = end - time.time()
                if left <= 0 or self.process.poll() is not None:
                    return count() >= target
                self.changed.wait(min(left, 0.05))
        return True

    def cpu_seconds(self):
        fields = open(f"/proc/{self.process.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Run:
    def __init__(self, engine, legality, rng):
        self.engine = engine
        self.legality = legality
        self.rng = rng
        self.gos = []  # the position of each "go", in order
        self.isready = 0
        self.checked = 0  # bestmoves checked so far
        self.faults = []
        self.kinds = {}

    def count(self, word):
        return sum(1 for line in self.engine.lines if line.split(" ", 1)[0] == word)

    def bestmoves(self):
        return [line for line in self.engine.lines if line.startswith("bestmove")]

    def go_line(self):
        rng = self.rng
        kind = rng.choices(["movetime", "depth", "nodes", "clock", "infinite", "ponder"],
                           [25, 20, 15, 15, 10, 15])[0]
        self.kinds[kind] = self.kinds.get(kind, 0) + 1
        if kind == "movetime":
            return kind, f"go movetime {rng.randint(1, 30)}"
        if kind == "depth":
            return kind, f"go depth {rng.randint(1, 5)}"
        if kind == "nodes":
            return kind, f"go nodes {rng.randint(100, 20000)}"
        if kind == "clock":
            clock = rng.randint(50, 2000)
            return kind, f"go wtime {clock} btime {clock} winc {rng.randint(0, 20)} binc 10"
        if kind == "infinite":
            return kind, "go infinite"
        return kind, f"go ponder movetime {rng.randint(5, 40)}"

    # One burst: one to four "go"s with their positions; an infinite or pondering search
    # gets its "stop" or "ponderhit" before the next position, here or in the next burst.
    def burst(self, owed):
        rng = self.rng
        lines = list(owed)
        owed.clear()
        for _ in range(rng.randint(1, 4)):
            if lines and rng.random() < 0.05:
                lines.append("ucinewgame")
            position = rng.choice(POSITIONS)
            lines.append(f"position {position}")
            kind, go = self.go_line()
            lines.append(go)
            self.gos.append(position)
            if rng.random() < 0.3:
                lines.append("isready")
            enders = []
            if kind == "infinite":
                enders = ["stop"]
            elif kind == "ponder":
                enders = rng.choice([["ponderhit"], ["stop"], ["ponderhit", "stop"]])
            elif rng.random() < 0.3:
                enders = ["stop"]
            if rng.random() < 0.2:
                enders.insert(rng.randint(0, len(enders)), "isready")
            if enders and rng.random() < 0.25:
                owed.extend(enders)
                break
            lines.extend(enders)
        self.isready += sum(1 for line in lines if line == "isready")
        self.engine.send("".join(line + "\n" for line in lines))

    def check_answers(self):
        moves = self.bestmoves()
        for index in range(self.checked, min(len(moves), len(self.gos))):
            position = self.gos[index]
            words = moves[index].split()
            legal = self.legality.moves(position)
            if len(words) < 2:
                self.faults.append(f"go {index + 1}: '{moves[index]}'")
                continue
            move = words[1]
            if move == "0000" and not legal:
                continue
            if move not in legal:
                self.faults.append(f"go {index + 1} ({position}): illegal '{moves[index]}'")
                continue
            if len(words) >= 4 and words[2] == "ponder":
                after = position + (" " if " moves " in position else " moves ") + move
                if words[3] not in self.legality.moves(after):
                    self.faults.append(f"go {index + 1} ({position}): ponder move of '{moves[index]}' illegal")
        self.checked = max(self.checked, min(len(moves), len(self.gos)))

    # Waits for every answer owed so far.
    def settle(self, seconds):
        engine = self.engine
        if not engine.wait_until(lambda: len(self.bestmoves()), len(self.gos), seconds):
            self.faults.append(f"{len(self.bestmoves())} bestmoves for {len(self.gos)} gos "
                               f"after {seconds} s; last lines: {engine.lines[-5:]}")
            return False
        if not engine.wait_until(lambda: self.count("readyok"), self.isready, seconds):
            self.faults.append(f"{self.count('readyok')} readyok for {self.isready} isready")
            return False
        return True

    def play(self, gos, threads, settle_seconds):
        engine = self.engine
        engine.send(f"setoption name Threads value {threads}\nisready\n")
        self.isready += 1
        self.settle(settle_seconds)
        owed = []
        first = len(self.gos)
        bursts = 0
        while len(self.gos) - first < gos and not self.faults:
            self.burst(owed)
            bursts += 1
            time.sleep(self.rng.uniform(0, 0.03))
            self.check_answers()
            # Now and then everything in flight is answered before more is sent.
            if bursts % 25 == 0 and not owed:
                self.settle(settle_seconds)
        engine.send("".join(line + "\n" for line in owed))
        self.isready += owed.count("isready")
        engine.send("isready\n")
        self.isready += 1
        self.settle(settle_seconds)
        self.check_answers()
        # Nothing runs once everything is answered: no answer more, no processor time used.
        before = engine.cpu_seconds()
        time.sleep(0.5)
        used = engine.cpu_seconds() - before
        if used > 0.1:
            self.faults.append(f"Threads {threads}: {used:.2f} s of processor time in 0.5 s after the last answer")
        if len(self.bestmoves()) != len(self.gos):
            self.faults.append(f"Threads {threads}: {len(self.bestmoves())} bestmoves for {len(self.gos)} gos")
        return bursts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine")
    parser.add_argument("--gos", type=int, default=1000, help="gos for each Threads value")
    parser.add_argument("--threads", default="1,4")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--checker", default=None)
    parser.add_argument("--settle-seconds", type=float, default=60,
                        help="how long answers may take to come")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    checker = args.checker
    if not checker:
        checker = "/usr/games/stockfish" if os.access("/usr/games/stockfish", os.X_OK) else args.engine
    rng = random.Random(seed)
    legality = Legality(checker)
    engine = Engine(args.engine)
    engine.send("uci\n")
    run = Run(engine, legality, rng)
    started = time.time()
    for threads in [int(t) for t in args.threads.split(",")]:
        first = len(run.gos)
        began = time.time()
        bursts = run.play(args.gos, threads, args.settle_seconds)
        print(f"Threads {threads}: {len(run.gos) - first} gos in {bursts} bursts, "
              f"{time.time() - began:.1f} s", flush=True)
        if run.faults:
            break
    engine.send("quit\n")
    try:
        engine.process.stdin.close()
        engine.process.wait(10)
    except (subprocess.TimeoutExpired, BrokenPipeError):
        run.faults.append("still running 10 s after quit")
        engine.process.kill()
        engine.process.wait()
    legality.close()
    time.sleep(0.1)
    if re.search(rb"ThreadSanitizer|AddressSanitizer|runtime error", engine.errors):
        run.faults.append("sanitizer report:\n" + engine.errors.decode("latin-1")[:3000])
    if engine.process.returncode not in (0, None) and not run.faults:
        run.faults.append(f"exit status {engine.process.returncode}")
    kinds = ", ".join(f"{kind} {count}" for kind, count in sorted(run.kinds.items()))
    print(f"seed {seed}: {len(run.gos)} gos ({kinds}), {run.isready} isready, "
          f"{len(run.bestmoves())} bestmoves, checked with {os.path.basename(checker)}, "
          f"{time.time() - started:.1f} s")
    for fault in run.faults[:20]:
        print("FAULT:", fault)
    return 1 if run.faults else 0


if __name__ == "__main__":
    sys.exit(main())
