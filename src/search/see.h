// Static exchange evaluation: the material outcome of the captures on one square.
#pragma once

#include "board/position.h"
#include "board/types.h"

// Exchange values by piece code; the king is worth far more than anything it could win.
extern const int SeeValue[14];

// The two forms differ only in the value of the piece that ends on the target square:
// the ordering form values a promotion as the new piece, the quiescence form as the pawn.
enum ExchangeForm : int { OrderingForm = 0, QuiescenceForm = 1 };

// The pieces of side attacking sq on a board whose occupied squares are occupancy.
Bitboard AttackersTo(const Position& pos, Square sq, int side, Bitboard occupancy);
// The best result side can reach in the exchange on sq, where the piece standing there is
// worth targetValue and side keeps standScore if it stops.
int SeeSwap(const Position& pos, Square sq, int side, int standScore, int targetValue,
            Bitboard occupancy);
int StaticExchange(const Position& pos, Move m, ExchangeForm form);
