// The command loop, its abbreviating command table and the state it owns.
#pragma once

#include <deque>
#include <string>

#include "board/position.h"

enum ProtocolMode : int { Console = 0, Xboard = 1, Uci = 2 };

extern ProtocolMode protocolMode;
extern bool forceMode;
extern std::deque<std::string> pendingCommands;
extern Position gamePosition;

// True when the line's first word is a prefix of keyword at least minLength letters long.
bool MatchesCommand(const char* line, const char* keyword, int minLength);
// The start of the line's word number index: 0 is the line itself, each later word follows
// the next run of spaces. nullptr when the line has no such word.
const char* FindWord(const char* line, int index);
// True when the word that starts at word (up to a space or the end) is exactly text.
bool WordIs(const char* word, const char* text);
// Runs one line as the loop does: a move of the game position, else a command.
void ExecuteLine(const char* line);
[[noreturn]] void CommandLoop();
