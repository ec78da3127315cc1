#include "frontend/xboard.h"

#include <cstring>
#include <string>

#include "board/chess960.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/position.h"
#include "board/textfile.h"
#include "frontend/commandloop.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/startup.h"
#include "frontend/timecontrol.h"
#include "search/threadpool.h"
#include "search/tt.h"

bool postThinking = false;

namespace {
constexpr size_t SetboardTextStart = 9;  // after "setboard" and one separator
}

void XboardCommand(const char*) {
    protocolMode = Xboard;
}

void ProtoverCommand(const char*) {
    Output("\nfeature myname=\"%s\"", EngineName);
    Output(" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1 memory=1 sigint=0");
    Output(" variants=\"normal,fischerandom\" smp=1\n");
    // The settings dialog: xboard offers the engine's own options as they are announced.
    PrintOptions(OptionForm::Xboard);
    Output("feature done=1\n\n");
}

void CoresCommand(const char* line) {
    const char* count = FindWord(line, 1);
    if (count) SetOptionValue("Threads", count);
}

void NewCommand(const char*) {
    forceMode = false;
    ClearDepthLimit();
    SetStartPosition(gamePosition);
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
    forceMode = false;
    SetFromFen(gamePosition, fen);
    if (protocolMode != Uci) castlingText = CastlingText::Castles;
}

}  // namespace

void Chess960Command(const char* line) {
    StartChess960Game(line, FindWord(line, 1), FindWord(line, 1));
}

void DoubleChess960Command(const char* line) {
    StartChess960Game(line, FindWord(line, 1), FindWord(line, 2));
}

void ForceCommand(const char*) {
    forceMode = true;
}

void UndoCommand(const char*) {
    UnmakeMove(gamePosition);
}

void RemoveCommand(const char*) {
    UnmakeMove(gamePosition);
    UnmakeMove(gamePosition);
}

void SetboardCommand(const char* line) {
    // A bare "setboard" has no text; the empty text is refused and the position kept.
    const char* fen = strlen(line) >= SetboardTextStart ? line + SetboardTextStart : "";
    SetFromFen(gamePosition, fen);
}

void PingCommand(const char* line) {
    // As "isready": the answer comes when a new table is ready to search at full speed.
    AwaitHashPages();
    std::string reply(line);
    if (reply.size() > 1) reply[1] = 'o';
    Output("%s\n", reply.c_str());
}

void HintCommand(const char*) {
    Move m = SuggestedMove(gamePosition);
    char text[6];
    if (m != 0) Output("Hint: %s\n", MoveToText(m, text));
}

void PostCommand(const char*) {
    postThinking = true;
}

void NopostCommand(const char*) {
    postThinking = false;
}

void MemoryCommand(const char* line) {
    const char* megabytes = FindWord(line, 1);
    if (megabytes) SetOptionValue("Hash", megabytes);
}
