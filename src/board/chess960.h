// The Chess960 start positions by number.
#pragma once

constexpr int Chess960Positions = 960;
constexpr int StandardChess960Number = 518;

// The FEN of White's start number white and Black's start number black (the same number for
// Chess960, two for double Chess960), pieces mirrored from White's side; buffer holds at least
// FenBufferSize characters. False when a number lies outside 0-959.
bool Chess960StartFen(int white, int black, char* buffer);
