// What every fuzz target shares: the engine's tables, a quiet standard input and output, a
// private working directory and scratch files in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "board/position.h"

// Once per process: the tables, a small hash table, an empty book, the front end's search
// hooks with a poll that reads nothing, a standard input that never has a line waiting (for
// the readers outside a search, such as perft's check for "exit", to which the end of input
// would mean "quit"), standard output into a file in memory (see TakeOutput), and a fresh
// scratch directory removed at exit. At every later call the output so far is dropped.
void PrepareEngine();
// What the engine printed since the last call, which empties the file.
std::string TakeOutput();
// Checks the move the engine announced in output ("move X" or "bestmove X [ponder Y]", at
// most one), which it has played on session.game: it must be legal where it was played, and
// its ponder move legal after it. Traps otherwise.
void CheckAnnouncedMove(const std::string& output);
// True when line is a "setboard" or "position fen" command, whose FEN text (as the engine
// finds it) goes to fen.
bool FenOfCommand(const std::string& line, std::string& fen);
// True when line is a "setboard" or "position fen" command whose FEN text the reader
// refuses: such a command must leave the position as it was.
bool RefusesFen(const std::string& line);
// The position as text for comparing before and after: FEN and the moves played.
std::string PositionText(const Position& pos);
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
// reader cuts them, without their line ends and with NUL bytes read as spaces, as the
// command reader reads them.
std::string NextPiece(const uint8_t*& data, const uint8_t* end);
