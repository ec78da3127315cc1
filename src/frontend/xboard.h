// Handlers of the xboard commands that set the protocol, the game position and force mode.
#pragma once

#include "frontend/commandloop.h"
#include "search/searchstate.h"

// Set by "post", cleared by "nopost". In xboard mode the thinking on a move (the FEN line,
// the iteration lines, the book line) is shown only after "post", as the protocol's default
// is; an analysis, whose output is its purpose, and the console always show it.
extern bool postThinking;
inline bool ThinkingHidden() {
    return protocolMode == Xboard && !postThinking && searchState != Analyzing;
}

// Each receives the whole command line.
void XboardCommand(const char* line);
void ProtoverCommand(const char* line);
void NewCommand(const char* line);
// "variant fischerandom" or "variant normal": the rules the next moves are written in.
void VariantCommand(const char* line);
// "chess960 N": a new game from Chess960 start position N; "double960 W B": White's from
// start W, Black's from B.
void Chess960Command(const char* line);
void DoubleChess960Command(const char* line);
void ForceCommand(const char* line);
void UndoCommand(const char* line);
void RemoveCommand(const char* line);
void SetboardCommand(const char* line);
void PingCommand(const char* line);
// "hint": "Hint: MOVE", the reply the engine's last line expects, when it has one.
void HintCommand(const char* line);
void PostCommand(const char* line);
void NopostCommand(const char* line);
// "memory N": the table size in megabytes.
void MemoryCommand(const char* line);
// "cores N": the number of search threads.
void CoresCommand(const char* line);
