// What every fuzz target shares: the engine's tables, a quiet standard input and output, a
// private working directory and scratch files in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/position.h"

// Once per process: the tables, a small hash table, an empty book, a standard input that
// never has a line waiting (a search polls it; its end would end the process), standard
// output into /dev/null, and a fresh scratch directory removed at exit.
void PrepareEngine();
// Writes the bytes to the file name in the scratch directory and returns its full path.
std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size);
// The scratch directory as the working directory while the record lives, for the files the
// engine opens by name there. libFuzzer keeps its own relative paths, so only for a while.
struct InScratchDirectory {
    InScratchDirectory();
    ~InScratchDirectory();
    std::string previous;
};
// False for a set-up no game reaches: a side with more than 16 pieces or other than one
// king, or a pawn on its first or last rank. There the first iteration, which no limit
// cuts short, can run to millions of nodes (seconds, or minutes with the sanitizers), which
// the fuzzer would report as hangs.
bool GameLike(const Position& pos);
// The bytes as text lines, each cut into pieces of at most 4095 characters as the input
// reader cuts them; NUL bytes end a line's text as they do for the command reader.
std::string NextPiece(const uint8_t*& data, const uint8_t* end);
