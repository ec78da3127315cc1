// libFuzzer target: a whole session of lines through the command loop, in console, xboard
// or UCI mode (the first byte chooses). Every move the engine announces must be legal where
// it plays it (and its ponder move after it), a refused setboard or position fen must leave
// the position as it was, and no searchmoves list may outlive its go.
// The harness leaves out what would end the process or reach outside the session: lines
// selecting "quit", the commands that read or write files the input names (book, epdtest,
// load, mt; they have targets of their own), analysis and pondering without end (analyze,
// hard, go infinite, go ponder), the benchmark, deep perft counts and table sizes
// (setoption name Hash, memory). Searches stay bounded: a UCI "go" gets a node limit after
// its own words, and after every line a limit that is too loose, or the strength limit's
// sleeping, is replaced by a node limit, and a set-up no game reaches (see GameLike) by the
// initial position.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/numbers.h"
#include "board/san.h"
#include "board/textfile.h"
#include "frontend/commandloop.h"
#include "frontend/job.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "frontend/words.h"
#include "harness.h"
#include "search/sharedsearch.h"

namespace {

constexpr uint64_t NodeCap = 2000;
constexpr int PerftDepthCap = 3;

bool Selects(const std::string& line, const char* keyword, int minLength) {
    return MatchesCommand(line.c_str(), keyword, minLength);
}

// False for a line the harness leaves out; a "go" line may be rewritten.
bool Admit(std::string& line) {
    if (ParseMove(line.c_str(), session.game) != 0) return true;
    if (Selects(line, "quit", 1) || Selects(line, "book", 4) || Selects(line, "epdtest", 3) ||
        Selects(line, "load", 2) || Selects(line, "mt", 2) || Selects(line, "analyze", 2) ||
        Selects(line, "hard", 4) || Selects(line, "bench", 5) || Selects(line, "memory", 6)) {
        return false;
    }
    if (Selects(line, "perft", 3)) {
        const char* depth = FindWord(line.c_str(), 1);
        return !depth || ReadInt(depth) <= PerftDepthCap;
    }
    if (Selects(line, "setoption", 8)) {
        const char* name = FindWord(line.c_str(), 2);
        return !name || strncmp(name, "Hash", 4) != 0;
    }
    if (Selects(line, "go", 2)) {
        // "infinite" and "ponder" would wait for a "stop" that never comes. The trailing 0 is
        // the value of a limit word the line ends with, so the node limit is read last.
        for (const char* word : {"infinite", "ponder"}) {
            for (size_t at; (at = line.find(word)) != std::string::npos;) {
                line.erase(at, strlen(word));
            }
        }
        line += " 0 nodes " + std::to_string(NodeCap);
    }
    return true;
}

bool Bounded(const SearchLimits& limits) {
    if (limits.nodeLimit != 0 && limits.nodeLimit <= NodeCap) return true;
    if (limits.hardMs > 0 && limits.hardMs <= 20) return true;
    return limits.depthLimit > 0 && limits.depthLimit <= 3 && limits.hardMs == 0;
}

void Run(std::string line) {
    if (!Admit(line)) return;
    bool refused = RefusesFen(line);
    std::string before = PositionText(session.game);
    TakeOutput();
    ExecuteLine(line.c_str());
    // The line's job runs to its end; pondering, which would wait for the opponent's move,
    // is stopped at once.
    while (RunningJob() != JobKind::None) {
        if (RunningJob() == JobKind::Ponder) StopJob(StopAbort);
        AwaitJobEnd();
    }
    CheckAnnouncedMove(TakeOutput());
    if (refused && PositionText(session.game) != before) __builtin_trap();
    // A "searchmoves" list belongs to its own "go" alone.
    if (!session.go.searchMoves.empty()) __builtin_trap();
    session.settings.strength.on = false;
    if (!Bounded(session.nextMove)) session.nextMove = MoveLimits(0, 0, NodeCap, 0, 0);
    if (!GameLike(session.game)) SetStartPosition(session.game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    if (size < 1) return 0;
    const ProtocolMode modes[] = {Console, Xboard, Uci};
    ResetSession(session);
    session.protocol = modes[data[0] % 3];
    session.nextMove = MoveLimits(0, 0, NodeCap, 0, 0);
    const uint8_t* next = data + 1;
    const uint8_t* end = data + size;
    while (next < end) Run(NextPiece(next, end));
    return 0;
}
