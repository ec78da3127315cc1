// Handlers of the xboard commands that set the protocol, the game position and force mode.
#pragma once

// Each receives the whole command line.
void XboardCommand(const char* line);
void ProtoverCommand(const char* line);
void NewCommand(const char* line);
void ForceCommand(const char* line);
void UndoCommand(const char* line);
void RemoveCommand(const char* line);
void SetboardCommand(const char* line);
void PingCommand(const char* line);
// "cores N": the number of search threads.
void CoresCommand(const char* line);
