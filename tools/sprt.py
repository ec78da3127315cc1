#!/usr/bin/env python3
"""Plays two engines against each other under Debian's xboard until a sequential
probability ratio test decides between H0 (the new engine is elo0 stronger than the base)
and H1 (elo1 stronger), or the game budget runs out.

Games are played in pairs: both games of a pair start from the same opening, the colours
exchanged. The test works on the pairs' scores (0, 1/4, 1/2, 3/4 or 1 for the new engine:
the pentanomial model), in logistic Elo: a score s means -400 log10(1/s - 1) Elo. The games
are appended to a PGN file, and a run started again with the same file goes on from the
pairs it holds.

Usage example (one build against itself held to 30,000 nodes per second):
  tools/sprt.py --new build/pgo/talun --base build/pgo/talun --base-ini "LimitKNPS 30" \\
      --openings data/openings.epd --tc 0:05 --inc 0.05 --concurrency 4 --games 400 \\
      --elo0 0 --elo1 10 --pgn /tmp/sprt/games.pgn
"""

import argparse
import math
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

PAIR_SCORES = (0.0, 0.25, 0.5, 0.75, 1.0)
# Outcomes no pair has had yet count this much, so that the likelihoods stay finite.
EMPTY_OUTCOME = 1e-3
Z95 = 1.959963984540054


def score_of_elo(elo):
    return 1 / (1 + 10 ** (-elo / 400))


def elo_of_score(score):
    if score <= 0:
        return -math.inf
    if score >= 1:
        return math.inf
    return -400 * math.log10(1 / score - 1)


def sprt_bounds(alpha, beta):
    """The LLR below which H0 is accepted and above which H1 is."""
    return math.log(beta / (1 - alpha)), math.log((1 - beta) / alpha)


def constrained_mle(counts, mean):
    """The distribution over PAIR_SCORES of greatest likelihood for the counts among those
    whose expected score is mean. Its weights are count_i / (N (1 + l (x_i - mean))) for the
    one l that gives that mean; an outcome never seen keeps weight 0."""
    seen = [(c, x - mean) for c, x in zip(counts, PAIR_SCORES) if c > 0]
    total = sum(c for c, _ in seen)
    high = max(d for _, d in seen)
    low = min(d for _, d in seen)
    if not low < 0 < high:
        raise ValueError("the mean lies outside the scores seen")
    # Every 1 + l d must stay positive; the mean's deviation falls as l grows.
    lo, hi = -1 / high, -1 / low
    for _ in range(200):
        mid = (lo + hi) / 2
        deviation = sum(c * d / (1 + mid * d) for c, d in seen)
        if deviation > 0:
            lo = mid
        else:
            hi = mid
    l = (lo + hi) / 2
    return [c / (total * (1 + l * (x - mean))) if c > 0 else 0.0 for c, x in zip(counts, PAIR_SCORES)]


def log_likelihood_ratio(counts, score0, score1):
    """The generalized LLR of mean score1 against mean score0 for the pair counts."""
    q0 = constrained_mle(counts, score0)
    q1 = constrained_mle(counts, score1)
    return sum(c * math.log(a / b) for c, a, b in zip(counts, q1, q0) if c > 0)


def pentanomial_llr(counts, elo0, elo1):
    counts = [c if c > 0 else EMPTY_OUTCOME for c in counts]
    return log_likelihood_ratio(counts, score_of_elo(elo0), score_of_elo(elo1))


def elo_estimate(counts):
    """(Elo, low, high): the mean pair score in Elo, and its 95% interval from the pairs'
    variance."""
    pairs = sum(counts)
    mean = sum(c * x for c, x in zip(counts, PAIR_SCORES)) / pairs
    variance = sum(c * (x - mean) ** 2 for c, x in zip(counts, PAIR_SCORES)) / pairs
    margin = Z95 * math.sqrt(variance / pairs)
    return elo_of_score(mean), elo_of_score(mean - margin), elo_of_score(mean + margin)


# PGN records: the games a run has written, and what each says.

TAG = re.compile(r'^\[(\w+)\s+"(.*)"\]\s*$')
RESULTS = ("1-0", "0-1", "1/2-1/2")
# Termination texts of xboard that point at a fault of an engine; the game's loser made it.
FAULTS = (
    ("time", re.compile(r"on time|time forfeit", re.I)),
    ("illegal", re.compile(r"illegal", re.I)),
    ("crash", re.compile(r"crash|exit|died|disconnect|killed|terminated|stalled", re.I)),
    ("claim", re.compile(r"false|forfeit", re.I)),
)
FAULT_KINDS = [kind for kind, _ in FAULTS]
# What xboard prints when it loses an engine; the game in progress gets a Crash tag naming it.
LOST_ENGINE = re.compile(r"(first|second) chess program.*(error|exit|crash|kill|broken|died)|"
                         r"(error|exit|crash|kill|broken|died).*(first|second) chess program", re.I)


def read_games(text):
    """The games of a PGN text: each a dict of its tags, with 'moves' the movetext."""
    games = []
    game = None
    for line in text.splitlines():
        tag = TAG.match(line)
        if tag:
            if game is None or game["moves"].strip():
                game = {"moves": ""}
                games.append(game)
            game[tag.group(1)] = tag.group(2)
        elif game is not None:
            game["moves"] += line + "\n"
    return games


def termination(game):
    """The text of the game's last comment when it is the one before the result."""
    found = re.search(r"\{([^{}]*)\}\s*(1-0|0-1|1/2-1/2|\*)\s*$", game["moves"])
    return found.group(1) if found else ""


def fault_of(game):
    text = termination(game)
    for kind, pattern in FAULTS:
        if pattern.search(text):
            return kind
    return None


def new_points(game, new_name):
    """The new engine's points in the game, or None when the game has no result."""
    result = game.get("Result")
    if result not in RESULTS:
        return None
    white = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[result]
    return white if game.get("White") == new_name else 1 - white


class Tally:
    """The pairs played so far: their pentanomial counts, the game results and the faults."""

    def __init__(self):
        self.counts = [0] * 5
        self.wins = self.draws = self.losses = 0
        self.faults = {kind: {"new": 0, "base": 0} for kind in FAULT_KINDS}
        self.used = set()

    def add_pair(self, index, games, new_name):
        """Counts the faults of the pair's games, and the pair itself when both games have a
        result. Returns whether it counted."""
        self.used.add(index)
        points = [new_points(g, new_name) for g in games]
        for game, p in zip(games, points):
            kind = fault_of(game)
            if kind and p in (0, 1):
                self.faults[kind]["new" if p == 0 else "base"] += 1
            if game.get("Crash") in ("new", "base"):
                self.faults["crash"][game["Crash"]] += 1
        if len(games) != 2 or None in points:
            return False
        self.counts[int(round(2 * sum(points)))] += 1
        self.wins += points.count(1)
        self.draws += points.count(0.5)
        self.losses += points.count(0)
        return True

    def pairs(self):
        return sum(self.counts)


def pairs_in_pgn(text):
    """{pair index: [its games]} from the Round tags "PAIR.GAME" this tool writes."""
    pairs = {}
    for game in read_games(text):
        found = re.fullmatch(r"(\d+)\.([12])", game.get("Round", ""))
        if found:
            pairs.setdefault(int(found.group(1)), []).append(game)
    return pairs


def fault_summary(tally):
    return "faults new/base: " + ", ".join(
        f"{kind} {f['new']}/{f['base']}" for kind, f in tally.faults.items())


def report(tally, args, lower, upper):
    counts = tally.counts
    games = 2 * tally.pairs()
    score = (tally.wins + tally.draws / 2) / games
    elo, low, high = elo_estimate(counts)
    llr = pentanomial_llr(counts, args.elo0, args.elo1)
    print(
        f"games {games}: +{tally.wins} ={tally.draws} -{tally.losses}, score {100 * score:.1f}%,"
        f" pairs {counts[0]} {counts[1]} {counts[2]} {counts[3]} {counts[4]};"
        f" Elo {elo:+.1f} (95%: {low:+.1f} to {high:+.1f});"
        f" LLR {llr:.2f} ({lower:.2f}, {upper:.2f}); {fault_summary(tally)}",
        flush=True,
    )
    return llr


# Playing: one xboard per pair.


def read_openings(path):
    """FEN lines for xboard's position file: the first four fields of each EPD or FEN line,
    with the move counters when the line has them."""
    positions = []
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) < 4:
                continue
            counters = fields[4:6] if len(fields) >= 6 and all(f.isdigit() for f in fields[4:6]) else ["0", "1"]
            positions.append(" ".join(fields[:4] + counters))
    if not positions:
        sys.exit(f"no positions in {path}")
    return positions


def engine_command(command):
    """The command with its program made absolute when it names a file."""
    words = shlex.split(command)
    if os.path.exists(words[0]):
        words[0] = os.path.abspath(words[0])
    return shlex.join(words)


def engine_directory(path, ini_lines):
    """Where an engine starts: its Talun.ini lines, and an empty book.txt so that talun plays
    from the openings given and not from a book of its own."""
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "Talun.ini"), "w") as ini:
        ini.writelines(line + "\n" for line in ini_lines)
    open(os.path.join(path, "book.txt"), "w").close()
    return path


def seconds_of(time_control):
    minutes, _, seconds = time_control.partition(":")
    return 60 * float(minutes) + float(seconds or 0)


class Match:
    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.lock = threading.Lock()
        self.stopping = False
        self.processes = set()
        openings = read_openings(args.openings)
        self.opening_count = len(openings)
        self.positions = os.path.join(workdir, "openings.fen")
        with open(self.positions, "w") as out:
            out.writelines(p + "\n" for p in openings)
        self.new_dir = engine_directory(os.path.join(workdir, "new"), args.new_ini)
        self.base_dir = engine_directory(os.path.join(workdir, "base"), args.base_ini)
        # Both clocks run out and every move takes its increment in a long game; twice that.
        self.pair_limit = 2 * 2 * (2 * seconds_of(args.tc) + 300 * args.inc) + 60

    def play_pair(self, index):
        """Plays pair index (the new engine White in its first game) and returns the games
        xboard saved, each tagged with Round "index.game"."""
        args = self.args
        pair_dir = os.path.join(self.workdir, f"pair{index}")
        os.makedirs(pair_dir, exist_ok=True)
        pgn = os.path.join(pair_dir, "pair.pgn")
        if os.path.exists(pgn):
            os.remove(pgn)
        command = [
            args.xboard, "-noGUI", "-settingsFile", "/dev/null", "-saveSettingsOnExit", "false",
            "-fcp", engine_command(args.new), "-fd", self.new_dir, "-fn", args.new_name,
            "-scp", engine_command(args.base), "-sd", self.base_dir, "-sn", args.base_name,
            "-matchGames", "2", "-lpf", self.positions,
            "-lpi", str(index % self.opening_count + 1),
            "-tc", args.tc, "-inc", str(args.inc), "-autoCallFlag", "true",
            "-ponderNextMove", "false", "-popupExitMessage", "false", "-saveGameFile", pgn,
        ]
        with open(os.path.join(pair_dir, "xboard.out"), "w") as out:
            process = subprocess.Popen(command, cwd=pair_dir, stdin=subprocess.DEVNULL,
                                       stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
            with self.lock:
                self.processes.add(process)
            try:
                process.wait(timeout=self.pair_limit)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            with self.lock:
                self.processes.discard(process)
        games = []
        if os.path.exists(pgn):
            with open(pgn) as f:
                games = read_games(f.read())
        with open(os.path.join(pair_dir, "xboard.out"), errors="replace") as f:
            lost = [m for line in f for m in [LOST_ENGINE.search(line)] if m]
        if lost and games:
            which = lost[0].group(1) or lost[0].group(4)
            games[-1]["Crash"] = "new" if which.lower() == "first" else "base"
        for number, game in enumerate(games, 1):
            game["Round"] = f"{index}.{number}"
        return games

    def stop(self):
        with self.lock:
            self.stopping = True
            for process in self.processes:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass


def write_game(out, game):
    for key, value in game.items():
        if key != "moves":
            out.write(f'[{key} "{value}"]\n')
    out.write("\n" + game["moves"].strip() + "\n\n")


def run(args):
    lower, upper = sprt_bounds(args.alpha, args.beta)
    tally = Tally()
    if os.path.exists(args.pgn):
        with open(args.pgn) as f:
            for index, games in sorted(pairs_in_pgn(f.read()).items()):
                tally.add_pair(index, games, args.new_name)
        if tally.pairs():
            print(f"resuming from {args.pgn}: {tally.pairs()} pairs", flush=True)
    else:
        os.makedirs(os.path.dirname(os.path.abspath(args.pgn)), exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="sprt-", dir=os.path.dirname(os.path.abspath(args.pgn)))
    match = Match(args, workdir)
    state = {"llr": 0.0, "next": 0, "failed": 0, "decision": None}
    if tally.pairs():
        state["llr"] = report(tally, args, lower, upper)
        state["decision"] = decide(state["llr"], lower, upper, tally, args)
    max_pairs = args.games // 2

    def next_index():
        with match.lock:
            while state["next"] in tally.used:
                state["next"] += 1
            index = state["next"]
            state["next"] += 1
            return index

    def worker():
        while True:
            with match.lock:
                if match.stopping or tally.pairs() + len(running) >= max_pairs:
                    return
            index = next_index()
            with match.lock:
                running.add(index)
            games = match.play_pair(index)
            with match.lock:
                running.discard(index)
                if match.stopping:
                    # A pair cut short by the decision or an interrupt is not kept.
                    shutil.rmtree(os.path.join(match.workdir, f"pair{index}"), ignore_errors=True)
                    return
                with open(args.pgn, "a") as out:
                    for game in games:
                        write_game(out, game)
                if not tally.add_pair(index, games, args.new_name):
                    state["failed"] += 1
                    print(f"pair {index} did not finish ({fault_summary(tally)}): see"
                          f" {match.workdir}/pair{index}", flush=True)
                    if state["failed"] > max(3, tally.pairs() // 10):
                        print("too many pairs did not finish; stopping", flush=True)
                        match.stopping = True
                    continue
                if not any(fault_of(g) or "Crash" in g for g in games):
                    shutil.rmtree(os.path.join(match.workdir, f"pair{index}"), ignore_errors=True)
                state["llr"] = report(tally, args, lower, upper)
                state["decision"] = decide(state["llr"], lower, upper, tally, args)
            if state["decision"]:
                match.stop()
                return

    running = set()
    if not state["decision"]:
        threads = [threading.Thread(target=worker) for _ in range(args.concurrency)]
        for thread in threads:
            thread.start()
        try:
            for thread in threads:
                while thread.is_alive():
                    thread.join(0.5)
        except KeyboardInterrupt:
            match.stop()
            print(f"interrupted; the games so far are in {args.pgn}", flush=True)
            return 1
    # The pairs with a fault keep their directories, with xboard's output.
    if not any(name.startswith("pair") for name in os.listdir(workdir)):
        shutil.rmtree(workdir, ignore_errors=True)
    print(state["decision"] or f"undecided: {2 * tally.pairs()} games, LLR {state['llr']:.2f}", flush=True)
    return 0


def decide(llr, lower, upper, tally, args):
    games = 2 * tally.pairs()
    if llr >= upper:
        return f"H1 accepted after {games} games (LLR {llr:.2f} >= {upper:.2f})"
    if llr <= lower:
        return f"H0 accepted after {games} games (LLR {llr:.2f} <= {lower:.2f})"
    if games >= args.games:
        return f"undecided after {games} games, the budget (LLR {llr:.2f})"
    return None


def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--new", required=True, help="command of the engine under test")
    p.add_argument("--base", required=True, help="command of the engine it is measured against")
    p.add_argument("--new-ini", action="append", default=[], metavar="LINE",
                   help="a line of the new engine's Talun.ini, such as 'LimitKNPS 30' (repeatable)")
    p.add_argument("--base-ini", action="append", default=[], metavar="LINE",
                   help="a line of the base engine's Talun.ini (repeatable)")
    p.add_argument("--new-name", default="new", help="the new engine's name in the PGN")
    p.add_argument("--base-name", default="base", help="the base engine's name in the PGN")
    p.add_argument("--openings", required=True, help="EPD or FEN file, one position a line")
    p.add_argument("--tc", default="0:10", help="minutes[:seconds] per game (default 0:10)")
    p.add_argument("--inc", type=float, default=0.1, help="seconds per move (default 0.1)")
    p.add_argument("--concurrency", type=int, default=4, help="pairs played at once (default 4)")
    p.add_argument("--games", type=int, default=1000, help="game budget (default 1000)")
    p.add_argument("--elo0", type=float, default=0.0)
    p.add_argument("--elo1", type=float, default=10.0)
    p.add_argument("--alpha", type=float, default=0.05)
    p.add_argument("--beta", type=float, default=0.05)
    p.add_argument("--pgn", required=True, help="the games; a run goes on from the pairs it holds")
    p.add_argument("--xboard", default="/usr/games/xboard")
    return p.parse_args(argv)


def main(argv):
    args = parse_arguments(argv)
    if args.new_name == args.base_name:
        sys.exit("the two engines need different names")
    # xboard needs a display even without its windows: one virtual server for all games.
    if "SPRT_UNDER_XVFB" not in os.environ:
        if not shutil.which("xvfb-run"):
            sys.exit("needs xvfb-run (package xvfb) and xauth")
        return run_under_xvfb(argv)
    # A run stopped from outside takes its games in progress with it.
    signal.signal(signal.SIGTERM, interrupt)
    watched = os.environ.pop("SPRT_STARTER_PIPE", "")
    if watched.isdigit():
        threading.Thread(target=stop_with_starter, args=(int(watched),), daemon=True).start()
    return run(args)


def run_under_xvfb(argv):
    """Runs this tool again under xvfb-run, in a session of its own, and waits for it. A
    signal that stops this process (kill, Ctrl-C) stops the run: it closes the pipe the run
    watches, and the run ends its games and leaves before xvfb-run takes the server down. A
    signal to the whole group would reach the server first and cut the games short."""
    watched, starter = os.pipe()
    os.environ["SPRT_UNDER_XVFB"] = "1"
    os.environ["SPRT_STARTER_PIPE"] = str(watched)
    command = ["xvfb-run", "-a", sys.executable, os.path.abspath(__file__)] + argv
    child = subprocess.Popen(command, pass_fds=(watched,), start_new_session=True)
    os.close(watched)

    def stop(signum, frame):
        nonlocal starter
        if starter is not None:
            os.close(starter)
            starter = None

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        if signal.getsignal(signum) != signal.SIG_IGN:
            signal.signal(signum, stop)
    return child.wait()


def stop_with_starter(watched):
    """Interrupts the run once the process that started it is gone or has been stopped."""
    while os.read(watched, 1):
        pass
    os.kill(os.getpid(), signal.SIGTERM)


def interrupt(signum, frame):
    raise KeyboardInterrupt


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
