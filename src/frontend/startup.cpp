/*
 * Brings the program up on one of two paths: the bench alone, or the full start that ends in the
 * command loop. Both fill the attack, Zobrist and evaluation tables before handing over. The full
 * start reads the configuration first, since the log switch comes from it, and applies the options
 * only once the attack and Zobrist tables are filled.
 */
#include "frontend/startup.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/config.h"
#include "frontend/diagnosticcommands.h"
#include "frontend/identity.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/session.h"

namespace {

// Where the book is looked for when the working directory has none: the installed share
// directory next to the executable's bin/ (PREFIX/share/talun) and, for an executable in a
// build tree (build/64/talun), the project's data/.
std::vector<std::string> BookDirectories() {
    std::vector<std::string> directories;
    char executable[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for it; a failure gives an empty
    // list.
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return directories;
    executable[length] = '\0';
    std::string home(executable, strrchr(executable, '/') - executable);
    for (const char* relative : {"/../share/talun", "/../../data"}) {
        char resolved[PATH_MAX];
        // realpath fails for a path that does not exist, which drops it from the list. From
        // build/64/talun the second path climbs two levels to data.
        if (realpath((home + relative).c_str(), resolved)) directories.push_back(resolved);
    }
    return directories;
}

}  // namespace

int RunBenchAndExit() {
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    BenchCommand("bench");
    return 0;
}

void StartEngine() {
    static ConfigTable configTable;
    ReadConfigFile(configTable);
    if (GetConfigInt(configTable, "WriteLog", 0) != 0) LogTo(fopen("talun.log", "at"));
    InitInput();
    Highlight(true);
    Output("\n%s (%s)\n\n", EngineName, ReleaseDate);
    Highlight(false);
    Output("init input...\n");
    InitAttackTables();
    InitZobrist();
    ApplyConfigOptions(configTable);
    LoadBook(BookDirectories(), consoleSink);
    SeedBookRandom();
    SetStartPosition(session.game);
    InitEvalTables();
    CommandLoop();
}
