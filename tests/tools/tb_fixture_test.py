"""The tablebase test material of tests/data/syzygy against the rules, and the rules of
tools/chessrules.py that judge it (and referee tools/tb_match.py) against published perft
figures."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import chessrules  # noqa: E402
import tb_fixture  # noqa: E402
from chessrules import Position  # noqa: E402

DATA = os.path.join(HERE, "..", "data", "syzygy")


class Rules(unittest.TestCase):
    def test_perft(self):
        # Positions without castling rights, their counts those of Debian's stockfish (go
        # perft): pins, en passant along a rank, promotions with and without captures.
        for fen, counts in (("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", (14, 191, 2812)),
                            ("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", (24, 496, 9483)),
                            ("8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", (6, 136, 863)),
                            ("8/8/8/8/k3p2Q/8/3P4/3K4 w - - 0 1", (23, 117, 2857))):
            pos = Position.from_fen(fen)
            for depth, count in enumerate(counts, 1):
                with self.subTest(fen=fen, depth=depth):
                    self.assertEqual(pos.perft(depth), count)

    def test_end_of_game(self):
        mate = Position.from_fen("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1")
        stalemate = Position.from_fen("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1")
        self.assertTrue(mate.is_checkmate())
        self.assertFalse(mate.is_stalemate())
        self.assertTrue(stalemate.is_stalemate())
        for fen, dead in (("8/8/8/8/8/2k5/8/K7 w - - 0 1", True),
                          ("8/8/8/8/8/2k5/8/KB6 w - - 0 1", True),
                          ("8/8/8/8/8/2k5/8/KN6 w - - 0 1", True),
                          ("8/8/8/2b5/8/2k5/8/KB6 w - - 0 1", False),
                          ("8/8/8/3b4/8/2k5/8/KB6 w - - 0 1", True),
                          ("8/8/8/8/8/2k5/8/KNN5 w - - 0 1", False),
                          ("8/8/8/8/8/2k5/8/KP6 w - - 0 1", False)):
            with self.subTest(fen=fen):
                self.assertEqual(Position.from_fen(fen).insufficient_material(), dead)

    def test_san(self):
        for fen, san, uci in (("8/8/8/3pP3/8/8/8/K6k w - d6 0 1", "exd6", "e5d6"),
                              ("8/8/8/8/8/8/1R2k3/K3R3 w - - 0 1", "Rbb1", "b2b1"),
                              ("8/8/8/8/8/8/1R2k3/K3R3 w - - 0 1", "R2b1", "b2b1"),
                              ("8/8/8/8/8/8/1R2k3/K3R3 w - - 0 1", "Reb1", "e1b1"),
                              ("8/8/8/8/8/8/1R2k3/K3R3 w - - 0 1", "Rexe2+", "e1e2"),
                              ("8/1P6/8/8/8/8/4k3/K7 w - - 0 1", "b8=N", "b7b8n")):
            with self.subTest(fen=fen, san=san):
                self.assertEqual(Position.from_fen(fen).move_from_san(san).uci(), uci)
        with self.assertRaises(ValueError):
            Position.from_fen("8/8/8/8/8/8/1R2k3/K3R3 w - - 0 1").move_from_san("Rb1")

    def test_setup(self):
        for fen, legal in (("8/8/8/8/8/8/1k6/K7 w - - 0 1", False),  # kings touch
                           ("8/8/8/8/8/2k5/2Q5/K7 w - - 0 1", False),  # mover gives check
                           ("8/8/8/8/8/2k5/8/K6P w - - 0 1", False),  # pawn on the first rank
                           ("8/8/8/3pP3/8/8/8/K6k w - d6 0 1", True),
                           ("8/8/3p4/3pP3/8/8/8/K6k w - d6 0 1", False),  # no room to pass
                           ("8/8/8/3pP3/8/8/8/K6k w - e6 0 1", False),  # no pawn pushed there
                           ("8/8/4K3/3pP3/8/8/8/7k w - d6 0 1", False)):  # d7 gave check
            with self.subTest(fen=fen):
                self.assertEqual(chessrules.legal_setup(Position.from_fen(fen)), legal)


class Fixture(unittest.TestCase):
    def lines(self, name):
        with open(os.path.join(DATA, name)) as f:
            return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]

    def test_fathom_answers_agree_with_the_rules(self):
        lines = self.lines("fathom.txt")
        self.assertGreaterEqual(len(lines), 1000)
        categories = set()
        for line in lines:
            with self.subTest(line=line):
                self.assertEqual(tb_fixture.check_fixture_line(line), [])
                categories.add(tb_fixture.parse_fixture_line(line)[5][0])
        self.assertEqual(categories, set(tb_fixture.CATEGORIES))

    def test_long_wins(self):
        lines = self.lines("long_wins.epd")
        self.assertEqual(len(lines), 12)
        for line in lines:
            with self.subTest(line=line):
                self.assertEqual(tb_fixture.check_endings_line(line), [])

    def test_a_bad_line_is_caught(self):
        good = ("8/8/8/3pP3/8/8/8/K6k w - d6 0 1 ; Win ; 1 ; win: a1a2 a1b1 a1b2 e5d6 e5e6 ;"
                " draw: ; loss: ; KPvKP ; ep ep-square")
        self.assertEqual(tb_fixture.check_fixture_line(good), [])
        for bad in (good.replace(" e5d6", ""),  # a legal move left out
                    good.replace("a1b2", "a1b3"),  # a move that is not legal
                    good.replace("KPvKP", "KPvK"),
                    good.replace(" ep-square", ""),
                    good.replace("Win ; 1", "Draw ; 1")):
            with self.subTest(bad=bad):
                self.assertNotEqual(tb_fixture.check_fixture_line(bad), [])


if __name__ == "__main__":
    unittest.main()
