// The evaluation symmetry check over a position file, and a position from a line of one.
#pragma once

#include "board/position.h"
#include "board/textsink.h"

struct PawnTable;

// Evaluates each position of the named file and its mirror image, each line printed, until
// the two differ or a stop is asked; pos holds each position meanwhile and is given back as
// it was. The pawn structures go through the given cache.
void MirrorTest(const char* name, Position& pos, PawnTable& pawnTable, const TextSink& out);
// Sets pos from line number target (from 1) of the named file, the line printed.
void LoadPositionLine(const char* name, int target, Position& pos, const TextSink& out);
