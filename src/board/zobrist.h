// Zobrist keys and the program's single pseudo-random generator.
#pragma once

#include "board/types.h"

extern uint64_t PieceKeys[64][14];
extern uint32_t PawnKeys[64][14];
extern uint64_t SideKey;
// A castling right's key by its rook's file: 0 for the corner of the standard start, so
// that standard positions keep their keys.
extern uint64_t CastlingFileKeys[4][8];
extern uint32_t randomState;

uint32_t NextRandom32();
uint64_t NextRandom64();
// Draws the key tables from seed 42; the book file's keys depend on this exact order.
void InitZobrist();
