// libFuzzer target: arbitrary bytes as an EPD suite run by "epdtest" with a 1 ms limit per
// position; the first byte chooses the confirmations. The game position must come back.
// Suites with a position no game reaches are passed over (see GameLike).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/position.h"
#include "diagnostics/epdtest.h"
#include "frontend/diagnosticcommands.h"
#include "frontend/job.h"
#include "frontend/session.h"
#include "harness.h"

namespace {

// Reads the suite as the runner does: pieces of 255 characters, up to the first that is no
// position.
bool AllGameLike(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rt");
    if (!file) abort();
    static Position pos;
    char piece[256];
    bool gameLike = true;
    while (gameLike && fgets(piece, sizeof piece, file) && SetFromFen(pos, piece)) {
        gameLike = GameLike(pos);
    }
    fclose(file);
    return gameLike;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    if (size < 1) return 0;
    std::string path = WriteScratchFile("suite.epd", data + 1, size - 1);
    if (!AllGameLike(path)) return 0;
    std::string line = "epdtest " + path + " 0.001 " + std::to_string(int(data[0] % 5) - 1);
    SetStartPosition(session.game);
    char before[FenBufferSize], after[FenBufferSize];
    GetFen(session.game, before);
    EpdTestJob(line.c_str());
    AwaitJobEnd();
    if (strcmp(GetFen(session.game, after), before) != 0) __builtin_trap();
    return 0;
}
