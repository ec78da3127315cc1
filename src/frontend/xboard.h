// Handlers of the xboard commands: the protocol, the game position, force mode, and the
// clock and limit commands that set the limits of the engine's next move. Each receives the
// whole command line and acts on the session.
#pragma once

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
// "egtpath syzygy DIR": the SyzygyPath option.
void EgtpathCommand(const char* line);
// "time N": the engine's clock in centiseconds.
void TimeCommand(const char* line);
// "limit A B INC": the increment in seconds.
void LimitCommand(const char* line);
// "level MPS BASE INC": moves per session, the base as minutes or minutes:seconds, and the
// increment in seconds (fractions allowed).
void LevelCommand(const char* line);
// "sd N": a depth limit beside whatever time or node limit is in force.
void SdCommand(const char* line);
// "st X": X seconds per move; "sn N": N nodes per move.
void StCommand(const char* line);
void SnCommand(const char* line);
