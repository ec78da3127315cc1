// Opening book: position counts keyed by PositionKey.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/textsink.h"
#include "board/types.h"

struct Book {
    std::map<uint64_t, int32_t> entries;
    Position scratch;
};

extern Book book;
// The state of the book's own generator (splitmix64): every draw advances it, so the choices
// do not repeat in a cycle within a process.
extern uint64_t bookRandomState;

uint64_t NextBookRandom();
// Seeds the generator from the system's entropy, the clock in nanoseconds and the process
// id, so engines started at the same moment choose apart.
void SeedBookRandom();

void ClearBook();
bool LoadBookFile(const char* path, const TextSink& out);
// Replaces the file at path (or makes it) with every record, or, saying why, leaves it as
// it was.
bool SaveBookFile(const char* path, const TextSink& out);
// Loads book.bin, else book.txt, from the working directory, else from the first of the
// directories that holds either; with none the book knows only the starting position.
void LoadBook(const std::vector<std::string>& directories, const TextSink& out);
void AddBookLine(const char* line);
// A book move for the position or 0; text receives the candidates with their shares, and
// share (when given) the chosen move's, in percent. The text grows with the candidates, so
// no list is ever cut short.
Move ProbeBook(const Position& pos, std::string& text, int* share = nullptr);

// Adds amount to the count of key (a new key starts at 0); the sum saturates at the int32
// range, so huge merged files cannot overflow a count.
void AddBookCount(uint64_t key, int64_t amount);
// Reads one line including its newline, or the first capacity - 1 characters of a longer
// line, into buffer. NUL bytes are read as spaces so they cannot hide the rest of a line.
// False at the end of the file.
bool ReadTextPiece(FILE* file, char* buffer, int capacity);
