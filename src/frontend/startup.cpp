#include "frontend/startup.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/config.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"

const char* const EngineName = "Talun 8.0 RV";
const char* const ReleaseDate = "31-Dec-2010";

void StartEngine() {
    ReadConfigFile(configTable);
    if (GetConfigInt(configTable, "WriteLog", 0) != 0) logFile = fopen("talun.log", "at");
    Highlight(true);
    Output("\n%s (%s)\n\n", EngineName, ReleaseDate);
    Highlight(false);
    InitInput();
    InitAttackTables();
    InitZobrist();
    ApplyConfigOptions(configTable);
    LoadBook();
    randomState = uint32_t(uint64_t(time(nullptr)));
    SetStartPosition(gamePosition);
    InitEvalTables();
    CommandLoop();
}
