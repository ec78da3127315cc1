// The engine's settings, each declared once: announced to UCI interfaces, set by "setoption"
// and read from Talun.ini through the same handler.
#pragma once

#include "frontend/config.h"

// Set by the Ponder option; the engine thinks on the opponent's time only when it is set.
extern bool ponderEnabled;

// Prints one "option name ..." line per option.
void PrintOptions();
// Serves a "setoption" line. During a search only the options marked safe then are served.
void SetOptionLine(const char* line, bool duringSearch);
// The "setoption" command of the loop.
void SetOptionCommand(const char* line);
// Sets every option that has a Talun.ini key from the table, or to its start value when the
// table lacks the key.
void ApplyConfigOptions(const ConfigTable& table);
