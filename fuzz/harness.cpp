/*
 * Runs the engine inside a fuzzing process: standard input and output are redirected, what it
 * prints is read back as text, and its results are checked. PrepareEngine comes first, since it
 * puts the memory file on descriptor 1 that TakeOutput reads and empties, and gives
 * scratchDirectory its real name. CheckAnnouncedMove compares printed text with the global
 * session, so it needs the output of the search that left session.game as it is.
 */
#include "harness.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/textfile.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/words.h"
#include "search/tt.h"

namespace {

char scratchDirectory[] = "/tmp/talun_fuzz_XXXXXX";

// The directory holds nothing but the scratch files and what the inputs wrote.
void RemoveScratchDirectory() {
    std::string command = std::string("rm -rf ") + scratchDirectory;
    if (system(command.c_str()) != 0) return;
}

}  // namespace

void PrepareEngine() {
    // Later calls reset neither the session nor the hash table: state left by one input is still
    // there for the next, and a target has to set what it relies on.
    static bool prepared = false;
    if (prepared) {
        TakeOutput();
        return;
    }
    prepared = true;
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[0], 0) < 0) abort();
    close(fds[0]);  // the write end stays open, so the pipe never reports its end
    int output = memfd_create("output", 0);
    if (output < 0 || dup2(output, 1) < 0) abort();
    close(output);
    setvbuf(stdout, nullptr, _IONBF, 0);
    HighlightAtTerminal(false);
    if (!mkdtemp(scratchDirectory)) abort();
    atexit(RemoveScratchDirectory);
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    ResizeHash(1.0);
    ClearBook();
    ResetSession(session);
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = std::string(scratchDirectory) + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) abort();
    if (size != 0 && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
    return path;
}

InScratchDirectory::InScratchDirectory() {
    char buffer[4096];
    // The old directory is read before the change; after it, getcwd would give the scratch
    // directory and the destructor could not go back.
    if (!getcwd(buffer, sizeof buffer) || chdir(scratchDirectory) != 0) abort();
    previous = buffer;
}

InScratchDirectory::~InScratchDirectory() {
    if (chdir(previous.c_str()) != 0) abort();
}

std::string TakeOutput() {
    FlushOutput();
    fflush(stdout);
    std::string text;
    char buffer[65536];
    off_t offset = 0;
    for (ssize_t got; (got = pread(1, buffer, sizeof buffer, offset)) > 0; offset += got) {
        text.append(buffer, size_t(got));
    }
    // Truncating does not move the file position: without the seek, the next print would land at
    // the old offset behind a gap of zero bytes.
    if (ftruncate(1, 0) != 0 || lseek(1, 0, SEEK_SET) != 0) abort();
    return text;
}

namespace {

// Whether one of the legal moves of pos has that coordinate text (a Chess960 castling and a
// king step may share one).
bool HasLegalMoveText(const Position& pos, const std::string& text) {
    MoveList list;
    GenerateAllMoves(list, pos);
    char buffer[8];
    for (int i = 0; i < list.count; ++i) {
        Move m = MoveAt(list, i);
        // A text match that is not legal does not end the search, because another move with the
        // same text may still be legal.
        if (text == MoveToText(m, buffer) && IsLegalIn(pos, m)) return true;
    }
    return false;
}

}  // namespace

void CheckAnnouncedMove(const std::string& output) {
    std::string move, ponder;
    for (size_t at = 0; at < output.size();) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(at, end - at);
        at = end + 1;
        // sscanf leaves second untouched when a bestmove line has no ponder part, so it must start
        // out empty for ponder to stay empty.
        char first[16] = "", second[16] = "";
        if (sscanf(line.c_str(), "move %15s", first) == 1 ||
            sscanf(line.c_str(), "bestmove %15s ponder %15s", first, second) >= 1) {
            if (!move.empty()) __builtin_trap();  // one announcement at most
            move = first;
            ponder = second;
        }
    }
    if (move.empty() || move == "0000") return;
    // The announced move is the one played last, and was legal where it was played.
    if (session.game.undoCount < 1) __builtin_trap();
    Move played = session.game.undoStack[session.game.undoCount - 1].move;
    // The move is taken back on a copy, because session.game must keep it made for the ponder
    // check below.
    Position before = session.game;
    UnmakeMove(before);
    char text[8];
    if (move != MoveToText(played, text) || !IsLegalIn(before, played)) __builtin_trap();
    if (!ponder.empty() && !HasLegalMoveText(session.game, ponder)) __builtin_trap();
}

bool FenOfCommand(const std::string& line, std::string& fen) {
    const char* text = line.c_str();
    fen.clear();
    if (MatchesCommand(text, "setboard", 8)) {
        // The FEN starts after the eight letters and one separator, at index 9; a bare "setboard"
        // leaves fen empty and still counts as the command.
        if (line.size() >= 9) fen = line.substr(9);
        return true;
    }
    if (!MatchesCommand(text, "position", 8)) return false;
    const char* kind = FindWord(text, 1);
    if (!kind || !WordIs(kind, "fen")) return false;
    const char* start = FindWord(kind, 1);
    const char* moves = start;
    while (moves && !WordIs(moves, "moves")) moves = FindWord(moves, 1);
    if (start) fen.assign(start, moves ? size_t(moves - start) : strlen(start));
    return true;
}

bool RefusesFen(const std::string& line) {
    std::string fen;
    static Position scratch;
    return FenOfCommand(line, fen) && !SetFromFen(scratch, fen.c_str());
}

std::string PositionText(const Position& pos) {
    char fen[FenBufferSize];
    std::string text = GetFen(pos, fen);
    char move[8];
    for (int i = 0; i < pos.undoCount; ++i)
        text += std::string(" ") + MoveToText(pos.undoStack[i].move, move);
    return text;
}

bool GameLike(const Position& pos) {
    constexpr Bitboard EndRanks = 0xFF000000000000FFull;
    for (int side = White; side <= Black; ++side) {
        if (PopCount(pos.colourBits[side]) > 16 || pos.pieceCount[King | side] != 1) return false;
        if (pos.pieceBits[Pawn | side] & EndRanks) return false;
    }
    return true;
}

std::string NextPiece(const uint8_t*& data, const uint8_t* end) {
    std::string piece;
    // A piece that reaches the limit ends before the next byte is looked at, so a newline right
    // behind it makes the next call return an empty piece.
    while (data < end && piece.size() < size_t(LineBufferSize - 1)) {
        char c = char(*data++);
        if (c == '\n') break;
        piece += c == '\0' ? ' ' : c;
    }
    piece.resize(LengthWithoutLineEnd(piece.data(), piece.size()));
    return piece;
}
