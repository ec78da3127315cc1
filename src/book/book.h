// Opening book: position counts keyed by PositionKey.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "board/position.h"
#include "board/types.h"

struct Book {
    std::map<uint64_t, int32_t> entries;
    Position scratch;
};

extern Book book;

void ClearBook();
bool LoadBookFile(const char* path);
bool SaveBookFile(const char* path);
void LoadBook();
void AddBookLine(const char* line);
// A book move for the position or 0; text receives the candidates with their shares.
Move ProbeBook(const Position& pos, std::string& text);
void ShowBookMoves();
