// Static evaluation.
#pragma once

#include "board/position.h"

void InitEvalTables();
// Centipawns from the side to move's view; alpha and beta only serve the lazy cut-off.
int Evaluate(const Position& pos, int alpha, int beta);
