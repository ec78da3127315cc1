"""The SPRT tool's maths and records against figures worked out apart from it: closed forms
where there are any, and a one-dimensional search where there are not."""

import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import sprt  # noqa: E402

# 1 / (1 + 10^(-10/400)): the score of a 10 Elo edge.
SCORE_10_ELO = 0.5143871841659987


class EloScale(unittest.TestCase):
    def test_scores_and_elo(self):
        for elo, score in ((0, 0.5), (10, SCORE_10_ELO), (-10, 1 - SCORE_10_ELO),
                           (400 * math.log10(3), 0.75)):
            with self.subTest(elo=elo):
                self.assertAlmostEqual(sprt.score_of_elo(elo), score, places=12)
                self.assertAlmostEqual(sprt.elo_of_score(score), elo, places=9)
        self.assertEqual(sprt.elo_of_score(1.0), math.inf)
        self.assertEqual(sprt.elo_of_score(0.0), -math.inf)

    def test_bounds(self):
        # ln(beta / (1 - alpha)) and ln((1 - beta) / alpha).
        for alpha, beta, lower, upper in ((0.05, 0.05, -2.9444389791664403, 2.9444389791664403),
                                          (0.05, 0.10, math.log(0.10 / 0.95), math.log(0.90 / 0.05))):
            with self.subTest(alpha=alpha, beta=beta):
                low, high = sprt.sprt_bounds(alpha, beta)
                self.assertAlmostEqual(low, lower, places=12)
                self.assertAlmostEqual(high, upper, places=12)


class Likelihood(unittest.TestCase):
    def test_two_outcomes(self):
        # Pairs scoring only 1/4 (40) and 3/4 (60): a mean s leaves the weights 3/2 - 2s and
        # 2s - 1/2, so LLR = 40 ln((1.5 - 2 s1) / 0.5) + 60 ln((2 s1 - 0.5) / 0.5).
        counts = [0, 40, 0, 60, 0]
        q = sprt.constrained_mle(counts, SCORE_10_ELO)
        self.assertAlmostEqual(q[1], 1.5 - 2 * SCORE_10_ELO, places=12)
        self.assertAlmostEqual(q[3], 2 * SCORE_10_ELO - 0.5, places=12)
        self.assertEqual((q[0], q[2], q[4]), (0, 0, 0))
        self.assertAlmostEqual(sprt.log_likelihood_ratio(counts, 0.5, SCORE_10_ELO),
                               0.9863802139622004, places=10)

    def test_three_outcomes(self):
        # 10, 25 and 15 pairs at 1/4, 1/2, 3/4. At mean 1/2 the weights (a, 1 - 2a, a) of
        # greatest likelihood solve 10/a - 50/(1 - 2a) + 15/a = 0: a = 1/4. The LLR against
        # 10 Elo came from a golden-section search over a alone: 0.41196451473.
        counts = [0, 10, 25, 15, 0]
        for got, want in zip(sprt.constrained_mle(counts, 0.5), [0, 0.25, 0.5, 0.25, 0]):
            self.assertAlmostEqual(got, want, places=12)
        self.assertAlmostEqual(sprt.log_likelihood_ratio(counts, 0.5, SCORE_10_ELO),
                               0.41196451473, places=8)

    def test_near_the_normal_approximation(self):
        # For small Elo differences the LLR is close to N (s1 - s0)(2 mean - s0 - s1) / (2 var),
        # with the pairs' mean and variance: 605 pairs, mean 0.5123967, var 0.0453009 give
        # 0.8455 for [0, 5].
        llr = sprt.pentanomial_llr([20, 120, 300, 140, 25], 0, 5)
        self.assertAlmostEqual(llr, 0.8455230937, delta=0.01)
        # The same pairs mirrored, and the bounds mirrored: the same figure.
        self.assertAlmostEqual(sprt.pentanomial_llr([25, 140, 300, 120, 20], 0, -5), llr, places=9)

    def test_outcomes_never_seen_keep_it_finite(self):
        # All pairs drawn, or all won: the LLR stays finite and leans the right way.
        drawn = sprt.pentanomial_llr([0, 0, 100, 0, 0], 0, 10)
        won = sprt.pentanomial_llr([0, 0, 0, 0, 100], 0, 10)
        self.assertTrue(math.isfinite(drawn) and drawn < 0)
        self.assertTrue(math.isfinite(won) and won > 0)
        # One pair won at each Elo bound's score: the fitted weight of 1 is the mean itself.
        self.assertAlmostEqual(won, 100 * math.log(SCORE_10_ELO / 0.5), delta=0.01)


class EloEstimate(unittest.TestCase):
    def test_interval(self):
        # 100 pairs [2, 10, 40, 30, 18]: mean 0.63, variance 0.0581, margin
        # 1.96 sqrt(0.0581 / 100) = 0.0472429; -400 log10(1/s - 1) of 0.63, 0.5827571 and
        # 0.6772429.
        elo, low, high = sprt.elo_estimate([2, 10, 40, 30, 18])
        self.assertAlmostEqual(elo, 92.4555301546, places=8)
        self.assertAlmostEqual(low, 58.0394777108, places=8)
        self.assertAlmostEqual(high, 128.7474285737, places=8)

    def test_even(self):
        elo, low, high = sprt.elo_estimate([3, 20, 54, 20, 3])
        self.assertAlmostEqual(elo, 0, places=12)
        self.assertAlmostEqual(low, -high, places=9)


PAIRS_PGN = """[Event "Computer Chess Game"]
[Round "0.1"]
[White "new"]
[Black "base"]
[Result "1-0"]

{--------------
board
--------------}
1. e4 {+0.20/9 0.1} e5 {-0.10/8 0.1} 2. Qh5 {White mates} 1-0

[Event "Computer Chess Game"]
[Round "0.2"]
[White "base"]
[Black "new"]
[Result "1/2-1/2"]

1. e4 {+0.20/9 0.1} e5 {Draw by repetition} 1/2-1/2

[Event "Computer Chess Game"]
[Round "1.1"]
[White "new"]
[Black "base"]
[Result "0-1"]

1. d4 {+0.10/9 0.1} {Black wins on time} 0-1

[Event "Computer Chess Game"]
[Round "1.2"]
[White "base"]
[Black "new"]
[Result "0-1"]

1. d4 {Black wins on time} 0-1

[Event "Computer Chess Game"]
[Round "3.1"]
[White "new"]
[Black "base"]
[Result "1-0"]
[Crash "base"]

1. c4 {White wins on time} 1-0

"""


class Records(unittest.TestCase):
    def tally(self, text):
        tally = sprt.Tally()
        for index, games in sorted(sprt.pairs_in_pgn(text).items()):
            tally.add_pair(index, games, "new")
        return tally

    def test_pairs_results_and_faults(self):
        tally = self.tally(PAIRS_PGN)
        # Pair 0: a win and a draw (3/4); pair 1: a loss on time and a win (1/2); pair 3
        # lost its second game to a crash and does not count.
        self.assertEqual(tally.counts, [0, 0, 1, 1, 0])
        self.assertEqual((tally.wins, tally.draws, tally.losses), (2, 1, 1))
        self.assertEqual(tally.used, {0, 1, 3})
        self.assertEqual(tally.faults["time"], {"new": 1, "base": 2})
        self.assertEqual(tally.faults["crash"], {"new": 0, "base": 1})
        self.assertEqual(tally.faults["illegal"], {"new": 0, "base": 0})

    def test_written_games_read_back(self):
        games = [g for pair in sprt.pairs_in_pgn(PAIRS_PGN).values() for g in pair]
        with tempfile.TemporaryFile("w+") as out:
            for game in games:
                sprt.write_game(out, game)
            out.seek(0)
            again = self.tally(out.read())
        first = self.tally(PAIRS_PGN)
        self.assertEqual((again.counts, again.faults, again.used),
                         (first.counts, first.faults, first.used))

    def test_terminations(self):
        for text, kind in (("White wins on time", "time"), ("Black mates", None),
                           ("xboard: Illegal move: e2e5", "illegal"),
                           ("Draw by repetition", None), ("False draw claim", "claim"),
                           ("White resigns", None)):
            with self.subTest(text=text):
                game = {"moves": "1. e4 {+0.1/3} {%s} 1-0\n" % text}
                self.assertEqual(sprt.fault_of(game), kind)

    def test_openings(self):
        with tempfile.NamedTemporaryFile("w", suffix=".epd") as f:
            f.write('6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id "t1";\n\n'
                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"
                    "8/8/8/4k3/8/8/4P3/4K3 w - - 7 40\n")
            f.flush()
            self.assertEqual(sprt.read_openings(f.name), [
                "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
                "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                "8/8/8/4k3/8/8/4P3/4K3 w - - 7 40"])


if __name__ == "__main__":
    unittest.main()
