// Static evaluation.
#pragma once

#include "board/position.h"

struct PawnTable;

constexpr int LazyMargin = 150;
constexpr int BishopPairBonus = 50;

// Derived tables, filled by InitEvalTables (with PawnPst of pawns.h); indexed from White's
// side (Black looks them up at the mirrored square).
extern int KnightPst[64];
extern int BishopPst[64];
extern int KingMiddlePst[64];
extern int KingEndPst[64];
extern int BishopMobility[14];
extern int RookMobility[15];
extern int QueenKingDistance[15];
extern int KingShelter[10];
extern const int KnightOutpost[64];

void InitEvalTables();
// Centipawns from the side to move's view; alpha and beta only serve the lazy cut-off. The
// pawn structure is looked up in, and kept in, the caller's table.
int Evaluate(const Position& pos, PawnTable& pawnTable, int alpha, int beta);
