// The full-width alpha-beta search below the root and the quiescence search.
#pragma once

#include "board/position.h"

struct SearchThread;

// Optional observer called on entry to every full-width node (tests watch the depths the
// search chooses through it); null in normal runs.
using NodeObserver = void (*)(int alpha, int beta, int depth, int ply, bool afterNull);
extern NodeObserver alphaBetaObserver;

// Scores the thread's position for the side to move within (alpha, beta); ply is the
// distance from the root, afterNull true only for the reply to a null move.
int AlphaBeta(SearchThread& thread, int alpha, int beta, int depth, int ply, bool afterNull);
// Resolves captures, promotions and (in its first two plies) quiet checks; qdepth counts
// the quiescence plies above this node.
int Quiescence(SearchThread& thread, int alpha, int beta, int ply, int qdepth);
// Bare kings, or no pawns and one side without material while the other has at most a
// minor piece.
bool DrawByMaterial(const Position& pos);
// A check, or a pawn stepping onto the square before promotion; pos is the position after m.
bool Extends(const Position& pos, Move m);
