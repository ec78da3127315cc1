"""The referee of tools/tb_match.py: how a game ends, with players that play given moves."""

import os
import sys
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import tb_match  # noqa: E402

SETTINGS = types.SimpleNamespace(movetime=150, grace=1.0, max_plies=600)


class Scripted:
    """Plays its moves in turn; None for no move in time."""

    def __init__(self, name, moves):
        self.name, self.moves = name, list(moves)

    def new_game(self):
        pass

    def best_move(self, fen, moves, movetime, grace, seen=None):
        if seen is not None:
            seen("info depth 1 score cp 0 tbhits 7")
        return self.moves.pop(0)


class Referee(unittest.TestCase):
    def test_endings(self):
        rook_shuffle = ["h1h2", "h2h1"] * 2
        king_shuffle = ["a8b8", "b8a8"] * 2
        for fen, engine, opponent, result, reason, plies in (
                ("k7/8/1K6/8/8/8/8/7Q w - - 0 1", ["h1h8"], [], "win", "mate", 1),
                ("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", ["c1c7"], [], "draw", "stalemate", 1),
                ("k7/8/8/8/8/8/1r6/K7 w - - 0 1", ["a1b2"], [], "draw", "insufficient material", 1),
                ("k7/8/8/8/8/8/8/K6R w - - 0 1", rook_shuffle, king_shuffle, "draw",
                 "threefold repetition", 8),
                ("k7/8/8/8/8/8/8/K6R w - - 98 60", ["h1h2"], ["a8b8"], "draw", "fifty-move rule", 2),
                # The hundredth ply mates: the mate counts.
                ("k7/8/1K6/8/8/8/8/7Q w - - 99 60", ["h1h8"], [], "win", "mate", 1),
                ("k7/8/8/8/8/8/8/K6R w - - 0 1", ["h1h9"], [], "loss",
                 "talun played the illegal move h1h9", 0),
                ("k7/8/8/8/8/8/8/K6R w - - 0 1", ["h1h2"], ["a8c8"], "win",
                 "stockfish played the illegal move a8c8", 1),
                ("k7/8/8/8/8/8/8/K6R w - - 0 1", [None], [], "loss", "talun gave no move in time", 0),
                # The engine plays Black here: results stay the engine's.
                ("K7/8/1k6/8/8/8/8/7q b - - 0 1", ["h1h8"], [], "win", "mate", 1)):
            with self.subTest(fen=fen, reason=reason):
                got = tb_match.play(fen, Scripted("talun", engine), Scripted("stockfish", opponent),
                                    SETTINGS)
                self.assertEqual(got[:2], (result, reason))
                self.assertEqual(len(got[2]), plies)
                self.assertEqual(got[3], 7)  # the engine's tbhits are read


if __name__ == "__main__":
    unittest.main()
