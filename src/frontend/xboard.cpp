#include "frontend/xboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "board/chess960.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/numbers.h"
#include "board/position.h"
#include "board/textfile.h"
#include "frontend/identity.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "frontend/words.h"
#include "search/tt.h"

namespace {

// xboard's "new" removes the depth limit of "sd".
void ClearDepthLimit() {
    session.clock.fixedDepth = 0;
    session.nextMove.depthLimit = 0;
}

// The limits of a clock with remainingMs left, under the depth limit of "sd".
void TakeClock(int32_t remainingMs) {
    session.nextMove =
        ClockLimits(session.clock, remainingMs, MovesToNextControl(session.clock, session.game));
    session.nextMove.depthLimit = session.clock.fixedDepth;
}

}  // namespace

void XboardCommand(const char*) {
    session.protocol = Xboard;
}

void ProtoverCommand(const char*) {
    Output("\nfeature myname=\"%s\"", EngineName);
    Output(" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1 memory=1 sigint=0");
    Output(" variants=\"normal,fischerandom\" smp=1 egt=\"syzygy\"\n");
    // The settings dialog: xboard offers the engine's own options as they are announced.
    PrintOptions(OptionForm::Xboard);
    Output("feature done=1\n\n");
}

void EgtpathCommand(const char* line) {
    // "egtpath syzygy DIR": the folders run to the end of the line; other formats are not read.
    const char* format = FindWord(line, 1);
    const char* folders = FindWord(line, 2);
    if (format && folders && WordIs(format, "syzygy")) SetOptionValue("SyzygyPath", folders);
}

void CoresCommand(const char* line) {
    const char* count = FindWord(line, 1);
    if (count) SetOptionValue("Threads", count);
}

void NewCommand(const char*) {
    session.force = false;
    ClearDepthLimit();
    SetStartPosition(session.game);
    castlingText = CastlingText::KingToItsSquare;
}

void VariantCommand(const char* line) {
    const char* name = FindWord(line, 1);
    if (name && WordIs(name, "fischerandom")) {
        castlingText = CastlingText::Castles;
    } else if (name && WordIs(name, "normal")) {
        castlingText = CastlingText::KingToItsSquare;
    } else {
        Output("Error (unsupported variant): %s\n", line);
    }
}

namespace {

// A new game from White's start number white and Black's black, castling written O-O and
// O-O-O (a UCI interface keeps its own notation).
void StartChess960Game(const char* line, const char* whiteWord, const char* blackWord) {
    char fen[FenBufferSize];
    if (!whiteWord || !blackWord ||
        !Chess960StartFen(ReadInt(whiteWord), ReadInt(blackWord), fen)) {
        Output("Error (start numbers are 0 to 959): %s\n", line);
        return;
    }
    session.force = false;
    SetFromFen(session.game, fen);
    if (session.protocol != Uci) castlingText = CastlingText::Castles;
}

}  // namespace

void Chess960Command(const char* line) {
    StartChess960Game(line, FindWord(line, 1), FindWord(line, 1));
}

void DoubleChess960Command(const char* line) {
    StartChess960Game(line, FindWord(line, 1), FindWord(line, 2));
}

void ForceCommand(const char*) {
    session.force = true;
}

void UndoCommand(const char*) {
    UnmakeMove(session.game);
}

void RemoveCommand(const char*) {
    UnmakeMove(session.game);
    UnmakeMove(session.game);
}

void SetboardCommand(const char* line) {
    // A bare "setboard" has no text; the empty text is refused and the position kept.
    const char* fen = FindWord(line, 1);
    const char* refusal = nullptr;
    if (!SetFromFen(session.game, fen ? fen : "", &refusal)) ReportRefusedSetUp(refusal);
}

void PingCommand(const char* line) {
    // As "isready": the answer comes when a new table is ready to search at full speed.
    AwaitHashPages();
    const char* number = FindWord(line, 1);
    Output("pong%s%s\n", number ? " " : "", number ? number : "");
}

void HintCommand(const char*) {
    Move m = SuggestedMove(session.game);
    char text[6];
    if (m != 0) Output("Hint: %s\n", MoveToText(m, text));
}

void PostCommand(const char*) {
    session.post = true;
}

void NopostCommand(const char*) {
    session.post = false;
}

void MemoryCommand(const char* line) {
    const char* megabytes = FindWord(line, 1);
    if (megabytes) SetOptionValue("Hash", megabytes);
}

void TimeCommand(const char* line) {
    const char* centiseconds = FindWord(line, 1);
    if (!centiseconds) return;
    int32_t clockMs = SaturateToInt32(int64_t(ReadInt(centiseconds)) * 10);
    const ClockSettings& clock = session.clock;
    if (clock.fixedMoveMs > 0) {
        int32_t ms = std::clamp(clockMs - clock.moveOverheadMs, MinimumBudgetMs, clock.fixedMoveMs);
        session.nextMove = MoveLimits(ms, clock.fixedDepth, 0, ms, ms);
        return;
    }
    TakeClock(clockMs);
}

void LevelCommand(const char* line) {
    const char* moves = FindWord(line, 1);
    const char* base = FindWord(line, 2);
    const char* increment = FindWord(line, 3);
    if (!moves || !base || !increment) return;
    ClockSettings& clock = session.clock;
    clock.movesPerSession = std::max(ReadInt(moves), 0);
    clock.fixedMoveMs = 0;
    clock.incrementMs = std::max(TruncateToInt32(ReadFloat(increment) * 1000.0), 0);
    int64_t baseMs = int64_t(ReadInt(base)) * 60000;
    const char* colon = strchr(base, ':');
    if (colon && colon < increment) baseMs += int64_t(ReadInt(colon + 1)) * 1000;
    // Until the first "time" the whole base is on the clock.
    if (baseMs > 0) TakeClock(SaturateToInt32(baseMs));
}

void LimitCommand(const char* line) {
    const char* seconds = FindWord(line, 3);
    if (!seconds) return;
    session.clock.incrementMs = SaturateToInt32(std::max<int64_t>(ReadInt(seconds), 0) * 1000);
}

void SdCommand(const char* line) {
    const char* depth = FindWord(line, 1);
    if (!depth) return;
    session.clock.fixedDepth = std::max(ReadInt(depth), 0);
    session.nextMove.depthLimit = session.clock.fixedDepth;
}

void StCommand(const char* line) {
    const char* seconds = FindWord(line, 1);
    if (!seconds) return;
    // 0 sets no limit, as for sd and sn; less than that is the least there is.
    double ms = ReadFloat(seconds) * 1000.0;
    int32_t held = ms < 0 ? 1 : TruncateToInt32(ms);
    session.clock.fixedMoveMs = held;
    session.nextMove = MoveLimits(held, session.clock.fixedDepth, 0, held, held);
}

void SnCommand(const char* line) {
    const char* nodes = FindWord(line, 1);
    if (!nodes) return;
    session.clock.fixedMoveMs = 0;
    int64_t count = ReadLong(nodes);
    session.nextMove =
        MoveLimits(0, session.clock.fixedDepth, count < 0 ? 1 : uint64_t(count), 0, 0);
}
