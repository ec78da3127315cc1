#include "eval/evaluate.h"

void InitEvalTables() {}

int Evaluate(const Position& pos, int, int) {
    int balance = pos.material[White] - pos.material[Black];
    return pos.sideToMove == White ? balance : -balance;
}
