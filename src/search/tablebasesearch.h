// How the search uses the tablebases: the score of a probed outcome, the probe below the root,
// the root's moves ranked by the tables and the score a search of such a root shows.
#pragma once

#include "board/bitboard.h"
#include "board/position.h"
#include "board/types.h"
#include "search/sharedsearch.h"
#include "syzygy/tablebase.h"

// A verdict of the tables holds deeper than the search of the node that probed it would see:
// its table entry is stored this much deeper, so that later visits take it.
constexpr int TablebaseDepthBonus = 6;

// The score of an outcome of the side to move at ply from the root. Under the fifty-move rule
// cursed wins and blessed losses are draws; without it they are wins and losses.
constexpr int OutcomeScore(WdlOutcome outcome, int ply, bool fiftyMoveRule) {
    int decisive = fiftyMoveRule ? WdlWin : WdlCursedWin;
    return outcome >= decisive    ? TablebaseWinIn(ply)
           : outcome <= -decisive ? TablebaseLossIn(ply)
                                  : 0;
}

// Whether the tables may hold pos, with at most pieces pieces: no castling right, few pieces.
inline bool TablebasesMayHold(const Position& pos, int pieces) {
    return (pos.castling & (WhiteKingSide | WhiteQueenSide | BlackKingSide | BlackQueenSide)) ==
               0 &&
           PopCount(Occupied(pos)) <= pieces;
}

// The search below the root probes a node just after a capture or pawn move (where the
// fifty-move count is 0, so the tables' outcome is the position's), deep enough, within the
// piece limit. With no tables the first test fails and is the whole cost.
inline bool ProbesBelowRoot(const Position& pos, int depth) {
    const AdoptedRequest& request = sharedSearch.request;
    return request.probePieces != 0 && pos.fiftyCounter == 0 &&
           depth >= request.tablebases.probeDepth && TablebasesMayHold(pos, request.probePieces);
}

// Once the request's settings are adopted: the piece limit of the probes below the root and,
// for a root in the tables, the ranking of its moves (those of the request's list, when it
// has one) by the distance to zeroing (by the outcome where that is missing). The root then
// searches only the moves of the best rank, and their verdict, with the root's fifty-move
// count, is what the search shows. A win takes the shortest way to its next capture or pawn
// move; a move that repeats a position for the third time is a draw.
void AdoptTablebases(const Position& root);

// The score to show for a searched score of the root: the tables' verdict for a root in them,
// unless the search found a mate for the side the verdict favours; else the score itself.
int ShownScore(int score);
