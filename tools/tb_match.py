#!/usr/bin/env python3
"""Plays talun from each position of an EPD file (the side to move) against Debian's
stockfish without tablebases, both over UCI at a fixed time a move, and prints each game's
result and the totals: the check that the engine converts won endings, with tables or
without them for comparison.

  tools/tb_match.py --engine build/64/talun [--syzygy ../shared/syzygy]
      [--positions tests/data/syzygy/long_wins.epd] [--movetime 150] [--concurrency 2]

The referee here keeps the game by the rules (tools/chessrules.py): a move not among the
legal ones, or no move within the time and a grace of --grace seconds, loses; mate wins;
stalemate, the fifty-move rule (a hundred plies without a capture or pawn move, unless the
hundredth mates), threefold repetition and material that cannot mate draw. Each engine
starts in an empty directory of its own (no book, no Talun.ini but the lines of --ini).
Only the standard library is used. The exit status is 0 once every game is played.
"""

import argparse
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chessrules import Position  # noqa: E402

DEFAULT_POSITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                 "data", "syzygy", "long_wins.epd")


class EngineGone(Exception):
    pass


class Uci:
    """One engine process over UCI, its output read by a thread into a queue."""

    def __init__(self, command, directory, options, name):
        self.name = name
        self.lines = queue.Queue()
        self.process = subprocess.Popen([command], cwd=directory, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        self.send("uci")
        self.wait_for("uciok", 10)
        for name_value in options:
            option, value = name_value
            self.send("setoption name %s value %s" % (option, value))
        self.ready(30)

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, text):
        try:
            self.process.stdin.write(text + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            raise EngineGone(self.name)

    def wait_for(self, prefix, seconds, seen=None):
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                raise EngineGone(self.name)
            if seen is not None:
                seen(line)
            if line.split()[:1] == [prefix]:
                return line

    def ready(self, seconds):
        self.send("isready")
        if self.wait_for("readyok", seconds) is None:
            raise EngineGone(self.name)

    def new_game(self):
        self.send("ucinewgame")
        self.ready(30)

    def best_move(self, fen, moves, movetime, grace, seen=None):
        self.send("position fen %s%s" % (fen, " moves " + " ".join(moves) if moves else ""))
        self.send("go movetime %d" % movetime)
        line = self.wait_for("bestmove", movetime / 1000 + grace, seen)
        return line.split()[1] if line and len(line.split()) > 1 else None

    def quit(self):
        try:
            self.send("quit")
            self.process.wait(5)
        except (EngineGone, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def read_positions(path):
    positions = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            name = line.split('id "')[1].split('"')[0] if 'id "' in line else " ".join(fields[:4])
            positions.append((name, " ".join(fields[:4]) + " 0 1"))
    return positions


class TbHits:
    """The largest tbhits figure of the engine's info lines in a game."""

    def __init__(self):
        self.most = 0

    def __call__(self, line):
        words = line.split()
        if words[:1] == ["info"] and "tbhits" in words:
            i = words.index("tbhits") + 1
            if i < len(words) and words[i].isdigit():
                self.most = max(self.most, int(words[i]))


def play(fen, engine, opponent, args):
    """One game, the engine to move first. (result for the engine, reason, plies, moves)."""
    pos = Position.from_fen(fen)
    start_fen = pos.fen()
    engine_side = pos.side
    moves, seen = [], {}
    hits = TbHits()
    for player in (engine, opponent):
        player.new_game()
    while True:
        key = pos.repetition_key()
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            return "draw", "threefold repetition", moves, hits.most
        if pos.insufficient_material():
            return "draw", "insufficient material", moves, hits.most
        if len(moves) >= args.max_plies:
            return "draw", "adjudicated after %d plies" % len(moves), moves, hits.most
        mover = engine if pos.side == engine_side else opponent
        lose = "loss" if mover is engine else "win"
        uci = mover.best_move(start_fen, moves, args.movetime, args.grace,
                              hits if mover is engine else None)
        if uci is None:
            return lose, "%s gave no move in time" % mover.name, moves, hits.most
        legal = {m.uci(): m for m in pos.legal_moves()}
        if uci not in legal:
            return lose, "%s played the illegal move %s" % (mover.name, uci), moves, hits.most
        pos = pos.do_move(legal[uci])
        moves.append(uci)
        if pos.is_checkmate():
            return ("win" if mover is engine else "loss"), "mate", moves, hits.most
        if pos.is_stalemate():
            return "draw", "stalemate", moves, hits.most
        if pos.halfmove >= 100:
            return "draw", "fifty-move rule", moves, hits.most


def engine_options(args):
    options = [("Threads", "1")]
    if args.syzygy:
        options.append(("SyzygyPath", os.path.abspath(args.syzygy)))
    for text in args.option:
        name, _, value = text.partition("=")
        options.append((name, value))
    return options


def worker(jobs, results, args):
    with tempfile.TemporaryDirectory(prefix="tb_match_") as root:
        engine_dir, opponent_dir = os.path.join(root, "engine"), os.path.join(root, "opponent")
        os.mkdir(engine_dir)
        os.mkdir(opponent_dir)
        if args.ini:
            with open(os.path.join(engine_dir, "Talun.ini"), "w") as ini:
                ini.write("\n".join(args.ini) + "\n")
        players = []
        while True:
            try:
                index, name, fen = jobs.get_nowait()
            except queue.Empty:
                break
            try:
                if not players:
                    players.append(Uci(os.path.abspath(args.engine), engine_dir,
                                       engine_options(args), "talun"))
                    players.append(Uci(args.opponent, opponent_dir,
                                       [("Threads", "1"), ("Hash", "16")], "stockfish"))
                results.put((index, name, fen) + play(fen, players[0], players[1], args))
            except EngineGone as gone:
                # The game is lost by the one that stopped; both start afresh for the next.
                results.put((index, name, fen, "loss" if str(gone) == "talun" else "win",
                             "%s stopped" % gone, [], 0))
                for player in players:
                    player.quit()
                players = []
        for player in players:
            player.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", required=True, help="the talun binary")
    parser.add_argument("--syzygy", help="SyzygyPath to set through UCI (default: none)")
    parser.add_argument("--option", action="append", default=[],
                        help="NAME=VALUE: a further UCI option for talun (repeatable)")
    parser.add_argument("--ini", action="append", default=[],
                        help="a line of talun's Talun.ini (repeatable)")
    parser.add_argument("--opponent", default="/usr/games/stockfish")
    parser.add_argument("--positions", default=DEFAULT_POSITIONS)
    parser.add_argument("--movetime", type=int, default=150, help="milliseconds a move")
    parser.add_argument("--grace", type=float, default=5.0,
                        help="seconds beyond the move time before a move is lost on time")
    parser.add_argument("--max-plies", type=int, default=600)
    parser.add_argument("--concurrency", type=int, default=2)
    parser.add_argument("--log", help="append each game's start and moves to this file")
    args = parser.parse_args()

    positions = read_positions(args.positions)
    jobs, results = queue.Queue(), queue.Queue()
    for index, (name, fen) in enumerate(positions):
        jobs.put((index, name, fen))
    threads = [threading.Thread(target=worker, args=(jobs, results, args))
               for _ in range(max(1, min(args.concurrency, len(positions))))]
    for thread in threads:
        thread.start()
    print("talun %s%s against %s, %d ms a move, %d positions" % (
        args.engine, " with tables " + args.syzygy if args.syzygy else " without tables",
        args.opponent, args.movetime, len(positions)))
    totals = {"win": 0, "draw": 0, "loss": 0}
    for _ in positions:
        index, name, fen, result, reason, moves, tbhits = results.get()
        totals[result] += 1
        print("game %2d %-10s %-5s %-24s %3d plies  tbhits %-8d %s" % (
            index + 1, name, result, reason, len(moves), tbhits, fen), flush=True)
        if args.log:
            with open(args.log, "a") as log:
                log.write("%s ; %s ; %s ; %s\n" % (fen, result, reason, " ".join(moves)))
    for thread in threads:
        thread.join()
    print("total: %d won, %d drawn, %d lost of %d" % (
        totals["win"], totals["draw"], totals["loss"], len(positions)))


if __name__ == "__main__":
    main()
