// The engine's settings, each declared once: announced to UCI interfaces, set by "setoption"
// and read from Talun.ini through the same handler.
#pragma once

#include <atomic>
#include <cstdint>

#include "frontend/config.h"
#include "search/searchrequest.h"

// Set by the Ponder option; the engine thinks on the opponent's time only when it is set.
extern bool ponderEnabled;
// What the engine's searches are asked for: MultiPV, and the strength of UCI_LimitStrength,
// UCI_Elo and LimitKNPS.
extern std::atomic<int32_t> multiPvSetting;
extern StrengthLimit strengthSetting;

// UCI's "option name NAME type ..." lines, or xboard's "feature option=\"NAME -TYPE ...\"".
enum class OptionForm { Uci, Xboard };
// Prints one line per option in the protocol's form, each with the value in force at start
// (the Talun.ini value when the file sets one) as its default.
void PrintOptions(OptionForm form);
// Serves a "setoption" line. During a search only the options marked safe then are served.
void SetOptionLine(const char* line, bool duringSearch);
// The "setoption" command of the loop.
void SetOptionCommand(const char* line);
// Serves xboard's "option NAME[=VALUE]" (a button without "=VALUE") through the same rows.
// False when, during a search, the option must wait for its end.
bool SetXboardOption(const char* line, bool duringSearch);
// The "option" command of the loop.
void XboardOptionCommand(const char* line);
// Sets the option of that exact name, as xboard's "memory" (Hash) and "cores" (Threads) do.
void SetOptionValue(const char* name, const char* value);
// Sets every option that has a Talun.ini key from the table, or to its start value when the
// table lacks the key.
void ApplyConfigOptions(const ConfigTable& table);
