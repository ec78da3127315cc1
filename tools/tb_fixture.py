#!/usr/bin/env python3
"""Makes and checks the tablebase test material of tests/data/syzygy/ with Debian's fathom
(/usr/games/fathom, the package's command-line prober) as the oracle.

  tools/tb_fixture.py generate [--seed 27] [--tables ../shared/syzygy] [--out FILE]
      positions of every table in the folder, and what fathom says about each: the fixture
      fathom.txt (its format is in tests/data/syzygy/README.md)
  tools/tb_fixture.py endings [--seed 27] [--tables DIR] [--out FILE]
      long won endings for the side to move (KBNvK with DTZ 40+, KRPvKR with DTZ 20+), as EPD
  tools/tb_fixture.py compare --engine BINARY [--tables DIR] FILE...
      talun's console command tb on each position of a fixture against fathom's answer
  tools/tb_fixture.py check FILE...
      that every line of a fixture or an EPD file of endings is well formed and agrees with
      the rules: its moves are legal, the three lists name every legal move once, its tags
      are true

Both generators are deterministic for a seed (Python's random module, fathom's answers);
only the standard library is used. Legality is checked here, not by fathom: one king each,
not touching, the side not to move not in check, no pawn on the first or last rank, an
en-passant square only behind a pawn that can just have moved two squares.

fathom's answers as they are recorded (found by probing; the README beside the fixture has
them too):
- WDL and each move's class take the FEN's halfmove clock into account: a win whose DTZ plus
  the clock passes 100 is a CursedWin, a loss a BlessedLoss.
- A move that gives a cursed win, a draw or a blessed loss is listed among the drawing moves.
- A side to move that is checkmated is reported as Win with DTZ 0 and no moves; stalemate is
  Draw with DTZ 0 and no moves.
- Moves are printed in SAN without check signs, sometimes disambiguated by rank where the
  file would do; they are stored here in coordinates (e2e4, e7e8q), read back through the
  legal moves so that each names exactly one.
- An en-passant square that no pawn of the side to move attacks is dropped.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chessrules import Position, legal_setup  # noqa: E402

FATHOM = "/usr/games/fathom"
DEFAULT_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "syzygy")
DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "syzygy")
WDL_WORDS = ("Loss", "BlessedLoss", "Draw", "CursedWin", "Win")
CATEGORIES = ("random", "check", "mate", "stalemate", "ep", "ep-best", "clock", "cursed")
# How many of each category a table gets: random positions are picked from a sample this
# many times larger, spread over the outcomes the sample shows.
RANDOM_PER_TABLE = {3: 12, 4: 20, 5: 60}
RANDOM_SAMPLE_FACTOR = 3
CHECKS_PER_TABLE = {3: 3, 4: 3, 5: 8}
MATES_PER_TABLE = 2
STALEMATES_PER_TABLE = 2
SEARCH_TRIES = 20000
EP_POSITIONS = 40
EP_BEST_POSITIONS = 25
CLOCK_POSITIONS = 15  # wins and as many losses, each at two clocks
# Cursed wins are rare (not one among the random positions): they are climbed to in the
# table that has them, and the blessed losses are the positions their moves lead to.
CURSED_TABLE = "KRBvKR"
CURSED_POSITIONS = 10
CURSED_CLIMBS = 8
CURSED_CLIMB_STEPS = 3000


def fathom_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "fathom"],
                             capture_output=True, text=True, check=True).stdout
        return out.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


class Answer:
    __slots__ = ("wdl", "dtz", "win", "draw", "loss")

    def __init__(self, wdl, dtz, win, draw, loss):
        self.wdl, self.dtz, self.win, self.draw, self.loss = wdl, dtz, win, draw, loss

    def lists(self):
        return (("win", self.win), ("draw", self.draw), ("loss", self.loss))


def probe(tables, fen):
    """fathom's answer for a FEN, its moves in SAN; None where it does not answer."""
    result = subprocess.run([FATHOM, "--path=" + tables, fen], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]$', result.stdout, re.M))

    def moves(key):
        return [m.strip() for m in tags[key].split(",") if m.strip()]

    return Answer(tags["WDL"], int(tags["DTZ"]), moves("WinningMoves"),
                  moves("DrawingMoves"), moves("LosingMoves"))


def to_coordinates(pos, answer):
    """The answer with its moves as coordinates, each SAN read through the legal moves."""
    legal = pos.legal_moves()
    lists = []
    for _, sans in answer.lists():
        lists.append(sorted(pos.move_from_san(san, legal).uci() for san in sans))
    return Answer(answer.wdl, answer.dtz, *lists)


def position_tags(pos):
    tags = []
    if pos.is_checkmate():
        tags.append("mate")
    elif pos.is_stalemate():
        tags.append("stalemate")
    elif pos.in_check():
        tags.append("check")
    if pos.ep is not None:
        tags.append("ep-square")
    return tags


def fixture_line(pos, answer, table, category):
    fields = [pos.fen(), answer.wdl, str(answer.dtz)]
    fields += ["%s: %s" % (name, " ".join(moves)) if moves else name + ":"
               for name, moves in answer.lists()]
    fields.append(table)
    fields.append(" ".join([category] + [t for t in position_tags(pos) if t != category]))
    return " ; ".join(fields)


def all_tables(folder):
    names = sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".rtbw"))
    return sorted(names, key=lambda n: (len(n) - 1, n))


def random_position(rng, table, king_on_edge=False):
    """A random legal position of a table's material, either side the stronger, either
    to move; None where the draw was not legal."""
    strong, weak = table.split("v")
    white_strong = rng.random() < 0.5
    white, black = (strong, weak) if white_strong else (weak, strong)
    board = [None] * 64
    pieces = [c for c in white] + [c.lower() for c in black]
    edge = [s for s in range(64) if s % 8 in (0, 7) or s // 8 in (0, 7)]
    for piece in pieces:
        free = [s for s in range(64) if board[s] is None
                and not (piece in "Pp" and s // 8 in (0, 7))]
        if king_on_edge and piece in "Kk":
            free = [s for s in free if s in edge] or free
        board[rng.choice(free)] = piece
    pos = Position(board, rng.choice("wb"))
    return pos if legal_setup(pos) else None


def legal_random_position(rng, table, king_on_edge=False):
    while True:
        pos = random_position(rng, table, king_on_edge)
        if pos is not None:
            return pos


def ep_position(rng):
    """A KPvKP position just after a double pawn push that the other pawn can take en
    passant; None where the draw was not legal."""
    side = rng.choice("wb")
    mover, pusher = ("P", "p") if side == "w" else ("p", "P")
    file = rng.randrange(8)
    pushed_rank, ep_rank = (4, 5) if side == "w" else (3, 2)
    capture_file = file + rng.choice((-1, 1))
    if not 0 <= capture_file < 8:
        return None
    board = [None] * 64
    board[pushed_rank * 8 + file] = pusher
    board[pushed_rank * 8 + capture_file] = mover
    for king in ("K", "k"):
        free = [s for s in range(64) if board[s] is None]
        board[rng.choice(free)] = king
    pos = Position(board, side, ep_rank * 8 + file)
    return pos if legal_setup(pos) else None


def climb(tables, rng, table, outcomes, goal, steps):
    """From a random position of a table that fathom calls one of outcomes, moves one piece
    at a time to a random empty square, keeping a change where the outcome stays one of
    them and DTZ does not fall. Returns (position, answer) for each position kept with a
    DTZ of goal or more, in order."""
    while True:
        pos = legal_random_position(rng, table)
        answer = probe(tables, pos.fen())
        if answer is not None and answer.wdl in outcomes:
            break
    reached = []
    for _ in range(steps):
        board = list(pos.board)
        frm = rng.choice([s for s in range(64) if board[s] is not None])
        to = rng.choice([s for s in range(64) if board[s] is None])
        board[to], board[frm] = board[frm], None
        moved = Position(board, pos.side)
        if not legal_setup(moved):
            continue
        moved_answer = probe(tables, moved.fen())
        if (moved_answer is None or moved_answer.wdl not in outcomes
                or moved_answer.dtz < answer.dtz):
            continue
        pos, answer = moved, moved_answer
        if answer.dtz >= goal:
            reached.append((pos, answer))
    return reached


class Builder:
    """Collects fixture lines, each position once."""

    def __init__(self, tables, rng):
        self.tables, self.rng = tables, rng
        self.lines, self.seen = [], set()
        self.failures = []
        self.picked = []  # (table, position, answer) of the random lines

    def answer(self, pos):
        answer = probe(self.tables, pos.fen())
        if answer is None:
            self.failures.append(pos.fen())
            return None
        return to_coordinates(pos, answer)

    def add(self, pos, answer, table, category):
        self.seen.add(pos.fen())
        self.lines.append((table, category, fixture_line(pos, answer, table, category)))

    def random_positions(self, table):
        pieces = len(table) - 1
        wanted = RANDOM_PER_TABLE[pieces]
        by_outcome = {}
        for _ in range(wanted * RANDOM_SAMPLE_FACTOR):
            pos = legal_random_position(self.rng, table)
            if pos.fen() in self.seen:
                continue
            answer = self.answer(pos)
            if answer is not None:
                by_outcome.setdefault(answer.wdl, []).append((pos, answer))
        # Take the outcomes in turn so that a table's rare outcomes are there too.
        picked, queues = [], [by_outcome[w] for w in WDL_WORDS if w in by_outcome]
        while len(picked) < wanted and any(queues):
            for queue in queues:
                if queue and len(picked) < wanted:
                    picked.append(queue.pop(0))
        for pos, answer in picked:
            if pos.fen() not in self.seen:
                self.add(pos, answer, table, "random")
                self.picked.append((table, pos, answer))

    def searched_positions(self, table, category, wanted, accept, king_on_edge=False):
        found = 0
        for _ in range(SEARCH_TRIES):
            if found == wanted:
                break
            pos = random_position(self.rng, table, king_on_edge)
            if pos is None or pos.fen() in self.seen or not accept(pos):
                continue
            answer = self.answer(pos)
            if answer is not None:
                self.add(pos, answer, table, category)
                found += 1

    def ep_positions(self):
        plain, best = 0, 0
        for _ in range(SEARCH_TRIES):
            if plain == EP_POSITIONS and best == EP_BEST_POSITIONS:
                break
            pos = ep_position(self.rng)
            if pos is None or pos.fen() in self.seen:
                continue
            captures = [m.uci() for m in pos.legal_moves() if pos.is_en_passant(m)]
            if not captures:
                continue
            answer = self.answer(pos)
            if answer is None:
                continue
            best_list = next(moves for _, moves in answer.lists() if moves)
            if len(best_list) == 1 and best_list[0] in captures:
                if best < EP_BEST_POSITIONS:
                    self.add(pos, answer, "KPvKP", "ep-best")
                    best += 1
            elif plain < EP_POSITIONS:
                self.add(pos, answer, "KPvKP", "ep")
                plain += 1

    def cursed_positions(self):
        """Cursed wins of the tables themselves (DTZ over 100 at clock 0), and the blessed
        losses their moves lead to."""
        cursed = []
        for _ in range(CURSED_CLIMBS):
            for pos, answer in climb(self.tables, self.rng, CURSED_TABLE, ("Win", "CursedWin"),
                                     101, CURSED_CLIMB_STEPS):
                if answer.wdl == "CursedWin" and pos.fen() not in self.seen:
                    self.add(pos, to_coordinates(pos, answer), CURSED_TABLE, "cursed")
                    cursed.append(pos)
                    break
            if len(cursed) == CURSED_POSITIONS:
                break
        blessed = 0
        for pos in cursed:
            for move in pos.legal_moves():
                child = pos.do_move(move)
                child = Position(child.board, child.side, child.ep)
                if child.fen() in self.seen or child.material() != CURSED_TABLE:
                    continue
                answer = self.answer(child)
                if answer is not None and answer.wdl == "BlessedLoss":
                    self.add(child, answer, CURSED_TABLE, "cursed")
                    blessed += 1
                    break
        print("%d cursed wins, %d blessed losses" % (len(cursed), blessed), file=sys.stderr)

    def clock_positions(self):
        """Won and lost random positions again at the two clocks either side of the
        fifty-move border: DTZ plus clock 100 keeps the outcome, 101 curses or blesses it."""
        for outcome in ("Win", "Loss"):
            pool = [(pos, table, answer.dtz) for table, pos, answer in self.picked
                    if answer.wdl == outcome and 2 <= answer.dtz <= 99 and pos.ep is None]
            self.rng.shuffle(pool)
            for pos, table, dtz in pool[:CLOCK_POSITIONS]:
                for clock in (100 - dtz, 101 - dtz):
                    shifted = Position(pos.board, pos.side, None, clock, 60)
                    answer = self.answer(shifted)
                    if answer is not None:
                        self.add(shifted, answer, table, "clock")


def generate(args):
    rng = random.Random(args.seed)
    tables = all_tables(args.tables)
    builder = Builder(args.tables, rng)
    for table in tables:
        builder.random_positions(table)
        pieces = len(table) - 1
        builder.searched_positions(table, "check", CHECKS_PER_TABLE[pieces],
                                   lambda p: p.in_check() and p.legal_moves())
        builder.searched_positions(table, "mate", MATES_PER_TABLE,
                                   lambda p: p.is_checkmate(), king_on_edge=True)
        builder.searched_positions(table, "stalemate", STALEMATES_PER_TABLE,
                                   lambda p: p.is_stalemate(), king_on_edge=True)
        print("%s: %d lines" % (table, len(builder.lines)), file=sys.stderr)
    builder.ep_positions()
    builder.clock_positions()
    builder.cursed_positions()
    builder.lines.sort(key=lambda t: (len(t[0]), t[0], CATEGORIES.index(t[1])))
    path = os.path.join(args.out, "fathom.txt") if os.path.isdir(args.out) else args.out
    with open(path, "w") as out:
        out.write("# What Debian's fathom %s says about %d positions of the tables %s\n"
                  % (fathom_version(), len(builder.lines), " ".join(tables)))
        out.write("# (the published Syzygy files). Made by tools/tb_fixture.py generate --seed %d;"
                  " format in README.md.\n" % args.seed)
        for _, _, line in builder.lines:
            out.write(line + "\n")
    print("%d lines in %s, %d positions fathom did not answer" %
          (len(builder.lines), path, len(builder.failures)), file=sys.stderr)
    for fen in builder.failures:
        print("  not answered: " + fen, file=sys.stderr)


# (table, least DTZ, positions, steps of each climb)
ENDINGS = (("KBNvK", 40, 6, 60), ("KRPvKR", 20, 6, 600))


def endings(args):
    """Long wins for the side to move, each the end of a climb of its own."""
    rng = random.Random(args.seed)
    lines = []
    for table, least, wanted, steps in ENDINGS:
        chosen = []
        while len(chosen) < wanted:
            reached = climb(args.tables, rng, table, ("Win",), least, steps)
            if not reached:
                continue
            pos, answer = reached[-1]
            # The stronger side is the one to move and win.
            if _side_material(pos, pos.side) == pos.material().split("v")[0]:
                chosen.append((pos, answer.dtz))
        for i, (pos, dtz) in enumerate(chosen, 1):
            epd = " ".join(pos.fen().split()[:4])
            lines.append('%s id "%s %d"; c0 "dtz %d";' % (epd, table, i, dtz))
    path = os.path.join(args.out, "long_wins.epd") if os.path.isdir(args.out) else args.out
    with open(path, "w") as out:
        out.write("# Won endings for the side to move, with their DTZ (plies to zeroing) from\n"
                  "# Debian's fathom %s; made by tools/tb_fixture.py endings --seed %d.\n"
                  % (fathom_version(), args.seed))
        for line in lines:
            out.write(line + "\n")
    print("\n".join(lines))


def _side_material(pos, side):
    own = str.isupper if side == "w" else str.islower
    return "".join(sorted((p.upper() for p in pos.board if p is not None and own(p)),
                          key="KQRBNP".index))


LINE = re.compile(r"^(?P<fen>[^;]+?) ; (?P<wdl>\w+) ; (?P<dtz>\d+) ; win:(?P<win>[^;]*);"
                  r" draw:(?P<draw>[^;]*); loss:(?P<loss>[^;]*); (?P<table>K\w*vK\w*) ;"
                  r" (?P<tags>[\w -]+)$")


def parse_fixture_line(line):
    m = LINE.match(line)
    if not m:
        raise ValueError("not a fixture line: " + line)
    lists = {k: m.group(k).split() for k in ("win", "draw", "loss")}
    return (m.group("fen"), m.group("wdl"), int(m.group("dtz")), lists, m.group("table"),
            m.group("tags").split())


def check_fixture_line(line):
    """Problems with one fixture line, as texts; empty where there are none."""
    fen, wdl, dtz, lists, table, tags = parse_fixture_line(line)
    pos = Position.from_fen(fen)
    problems = []
    if not legal_setup(pos):
        problems.append("position not legal")
    if wdl not in WDL_WORDS:
        problems.append("unknown WDL " + wdl)
    if pos.material() != table:
        problems.append("material %s is not the table %s" % (pos.material(), table))
    if tags[0] not in CATEGORIES or tags[1:] != [t for t in position_tags(pos) if t != tags[0]]:
        problems.append("tags %s, position %s" % (" ".join(tags), " ".join(position_tags(pos))))
    named = [m for moves in lists.values() for m in moves]
    legal = sorted(m.uci() for m in pos.legal_moves())
    if sorted(named) != legal:
        problems.append("moves %s, legal %s" % (" ".join(sorted(named)), " ".join(legal)))
    if "mate" in tags and (wdl, dtz) != ("Win", 0):
        problems.append("a mate not reported as fathom does (Win, 0)")
    if "stalemate" in tags and (wdl, dtz) != ("Draw", 0):
        problems.append("a stalemate not reported as Draw, 0")
    if ("mate" not in tags and "stalemate" not in tags) and (wdl == "Draw") != (dtz == 0):
        problems.append("DTZ %d for %s" % (dtz, wdl))
    best = {"Win": "win", "CursedWin": "draw", "Draw": "draw", "BlessedLoss": "draw",
            "Loss": "loss"}[wdl]
    if named and next(k for k in ("win", "draw", "loss") if lists[k]) != best:
        problems.append("best move list does not match " + wdl)
    return problems


def check_endings_line(line):
    fields = line.split()
    pos = Position.from_fen(" ".join(fields[:4]))
    problems = [] if legal_setup(pos) else ["position not legal"]
    if not re.search(r'id "K\w+ \d+"; c0 "dtz \d+";$', line):
        problems.append("no id and dtz")
    if not pos.legal_moves():
        problems.append("no moves")
    return problems


def check(args):
    bad = 0
    for path in args.files:
        with open(path) as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                try:
                    problems = (check_endings_line(line) if path.endswith(".epd")
                                else check_fixture_line(line))
                except ValueError as error:
                    problems = [str(error)]
                for problem in problems:
                    print("%s:%d: %s" % (path, number, problem))
                bad += bool(problems)
    sys.exit(1 if bad else 0)


TB_WORDS = {"win": "Win", "cursed-win": "CursedWin", "draw": "Draw",
            "blessed-loss": "BlessedLoss", "loss": "Loss"}
# fathom's three move lists: cursed wins and blessed losses are among the drawing moves.
MOVE_LIST = {"win": "win", "cursed-win": "draw", "draw": "draw", "blessed-loss": "draw",
             "loss": "loss"}


def engine_answers(engine, tables, fens):
    """talun's `tb` at the console for each FEN: (wdl word, dtz, {list: moves}) or the
    line it printed instead."""
    with tempfile.TemporaryDirectory(prefix="tb_compare_") as directory:
        with open(os.path.join(directory, "Talun.ini"), "w") as ini:
            ini.write("SyzygyPath %s\n" % os.path.abspath(tables))
        process = subprocess.Popen([os.path.abspath(engine)], cwd=directory, text=True,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, bufsize=1)
        answers = []
        for fen in fens:
            process.stdin.write("setboard %s\ntb\nfen\n" % fen)
            process.stdin.flush()
            lines = []
            placement = fen.split()[0]
            while True:
                line = process.stdout.readline()
                if not line:
                    raise SystemExit("the engine ended at " + fen)
                line = line.strip()
                if placement in line and "/" in line and not line.startswith("setboard"):
                    break
                lines.append(line)
            answers.append(_read_tb(lines))
        process.stdin.write("quit\n")
        process.stdin.close()
        process.wait(10)
    return answers


def _read_tb(lines):
    head = next((re.search(r"\bwdl (\S+) dtz (\d+)$", l) for l in lines
                 if re.search(r"\bwdl \S+ dtz \d+$", l)), None)
    if head is None:
        return " | ".join(l for l in lines if l)
    moves = {"win": [], "draw": [], "loss": []}
    for line in lines:
        m = re.search(r"\bmove (\S+) (\S+)$", line)
        if m:
            moves[MOVE_LIST.get(m.group(2), "loss")].append(m.group(1))
    return head.group(1), int(head.group(2)), {k: sorted(v) for k, v in moves.items()}


def compare(args):
    """talun's `tb` against fathom's answers; clock lines are left out unless asked for,
    fathom's WDL there being the clock's."""
    rows = []
    for path in args.files:
        with open(path) as f:
            rows += [parse_fixture_line(l.rstrip("\n")) for l in f
                     if l.strip() and not l.startswith("#")]
    if not args.clock:
        rows = [r for r in rows if r[5][0] != "clock"]
    answers = engine_answers(args.engine, args.tables, [r[0] for r in rows])
    bad = 0
    for (fen, wdl, dtz, lists, table, tags), answer in zip(rows, answers):
        if isinstance(answer, str):
            problems = ["no answer: " + answer]
        else:
            word, engine_dtz, engine_lists = answer
            expected = "Loss" if "mate" in tags else wdl
            problems = []
            if TB_WORDS.get(word) != expected:
                problems.append("wdl %s, fathom %s" % (word, wdl))
            if engine_dtz != dtz:
                problems.append("dtz %d, fathom %d" % (engine_dtz, dtz))
            for name in ("win", "draw", "loss"):
                if engine_lists[name] != lists[name]:
                    problems.append("%s moves %s, fathom %s" % (
                        name, " ".join(engine_lists[name]), " ".join(lists[name])))
        if problems:
            bad += 1
            print("%s (%s %s): %s" % (fen, table, " ".join(tags), "; ".join(problems)))
    print("%d of %d positions differ from fathom" % (bad, len(rows)))
    sys.exit(1 if bad else 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    for name, function in (("generate", generate), ("endings", endings)):
        sub = commands.add_parser(name)
        sub.add_argument("--seed", type=int, default=27)
        sub.add_argument("--tables", default=DEFAULT_TABLES)
        sub.add_argument("--out", default=DEFAULT_OUT)
        sub.set_defaults(function=function)
    sub = commands.add_parser("compare")
    sub.add_argument("--engine", required=True)
    sub.add_argument("--tables", default=DEFAULT_TABLES)
    sub.add_argument("--clock", action="store_true", help="compare the clock lines too")
    sub.add_argument("files", nargs="+")
    sub.set_defaults(function=compare)
    sub = commands.add_parser("check")
    sub.add_argument("files", nargs="+")
    sub.set_defaults(function=check)
    args = parser.parse_args()
    args.function(args)


if __name__ == "__main__":
    main()
