#!/usr/bin/env python3
"""Searches positions of the fathom fixture with talun over UCI and checks that each move it
chooses keeps the position's outcome: a winning move where fathom says Win, a drawing one
where it says Draw (a lost position may play any move). Prints the moves that give the
outcome away, and the totals with the number of searches whose info lines counted tbhits
above 0 (a root the tables decide alone may show 0).

  tools/tb_keeps.py --engine build/64/talun --syzygy ../shared/syzygy [--count 120]
      [--movetime 100] [tests/data/syzygy/fathom.txt]

The sample is the lines where the fewest moves keep the outcome, among those at the clock
of 0 with more than one move and an outcome fathom's three move lists tell apart (cursed
wins and blessed losses are left out: their drawing moves are of three kinds). The exit
status is 1 when a move gave the outcome away.
"""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tb_fixture  # noqa: E402
import tb_match  # noqa: E402

BEST_LIST = {"Win": "win", "Draw": "draw", "Loss": "loss"}


def sample(path, count):
    with open(path) as f:
        rows = [tb_fixture.parse_fixture_line(line.rstrip("\n")) for line in f
                if line.strip() and not line.startswith("#")]
    rows = [r for r in rows if r[1] in BEST_LIST and r[5][0] != "clock"
            and sum(len(m) for m in r[3].values()) > 1]

    def share(row):  # of the moves, those that keep the outcome
        return len(row[3][BEST_LIST[row[1]]]) / sum(len(m) for m in row[3].values())

    # The positions where fewest moves keep the outcome, in the fixture's order.
    rows = sorted(sorted(rows, key=share)[:count], key=rows.index)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--syzygy", help="SyzygyPath to set through UCI (default: none)")
    parser.add_argument("--count", type=int, default=120)
    parser.add_argument("--movetime", type=int, default=100)
    parser.add_argument("--grace", type=float, default=5.0)
    parser.add_argument("fixture", nargs="?", default=os.path.join(
        tb_fixture.DEFAULT_OUT, "fathom.txt"))
    args = parser.parse_args()

    options = [("Threads", "1")]
    if args.syzygy:
        options.append(("SyzygyPath", os.path.abspath(args.syzygy)))
    rows = sample(args.fixture, args.count)
    given_away, searched_with_hits = 0, 0
    with tempfile.TemporaryDirectory(prefix="tb_keeps_") as directory:
        engine = tb_match.Uci(os.path.abspath(args.engine), directory, options, "talun")
        try:
            for fen, wdl, _, lists, table, tags in rows:
                hits = tb_match.TbHits()
                engine.new_game()
                move = engine.best_move(fen, [], args.movetime, args.grace, hits)
                searched_with_hits += hits.most > 0
                if move not in lists[BEST_LIST[wdl]]:
                    given_away += 1
                    kind = next((k for k, moves in lists.items() if move in moves), "no legal move")
                    print("%s (%s %s, %s): %s is a %s move; fathom's %s moves: %s" % (
                        fen, table, " ".join(tags), wdl, move, kind, BEST_LIST[wdl],
                        " ".join(lists[BEST_LIST[wdl]])), flush=True)
        finally:
            engine.quit()
    print("%d positions searched at %d ms, %d moves gave the outcome away, "
          "tbhits above 0 in %d" % (len(rows), args.movetime, given_away, searched_with_hits))
    sys.exit(1 if given_away else 0)


if __name__ == "__main__":
    main()
