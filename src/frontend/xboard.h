// Handlers of the xboard commands that set the protocol, the game position and force mode.
#pragma once

#include "frontend/commandloop.h"

// Set by "post", cleared by "nopost". In xboard mode the thinking (the FEN line, the
// iteration lines, the book line) is shown only after "post", as the protocol's default
// is; the console always shows it.
extern bool postThinking;
inline bool ThinkingHidden() {
    return protocolMode == Xboard && !postThinking;
}

// Each receives the whole command line.
void XboardCommand(const char* line);
void ProtoverCommand(const char* line);
void NewCommand(const char* line);
void ForceCommand(const char* line);
void UndoCommand(const char* line);
void RemoveCommand(const char* line);
void SetboardCommand(const char* line);
void PingCommand(const char* line);
void PostCommand(const char* line);
void NopostCommand(const char* line);
// "memory N": the table size in megabytes.
void MemoryCommand(const char* line);
