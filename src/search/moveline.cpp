/*
 * Rebuilds a line in place, so tail must be another vector.
 */
#include "search/moveline.h"

void SetLine(MoveLine& line, Move m, const MoveLine& tail) {
    line.clear();
    line.push_back(m);
    line.insert(line.end(), tail.begin(), tail.end());
}
