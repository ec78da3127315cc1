/*
 * Sets up the process for the fuzz targets and turns their raw bytes into files and lines.
 * PrepareEngine has to run first: it makes the scratch directory that WriteScratchFile and
 * InScratchDirectory then use. A set-up step that fails aborts.
 */
#include "harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "search/tt.h"

namespace {

// A writable array because mkdtemp replaces the X's in place; before that the name is no real
// directory.
char scratchDirectory[] = "/tmp/talun_fuzz_XXXXXX";

// The directory holds nothing but the scratch files and what the inputs wrote.
void RemoveScratchDirectory() {
    std::string command = std::string("rm -rf ") + scratchDirectory;
    if (system(command.c_str()) != 0) return;
}

}  // namespace

void PrepareEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[0], 0) < 0) abort();
    close(fds[0]);  // the write end stays open, so the pipe never reports its end
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0) abort();
    close(null);
    inputIsPipe = true;
    if (!mkdtemp(scratchDirectory)) abort();
    // Registered after mkdtemp has succeeded, so the removal works on the final name.
    atexit(RemoveScratchDirectory);
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    ResizeHash(1.0);
    ClearBook();
    SetStartPosition(gamePosition);
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = std::string(scratchDirectory) + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) abort();
    // Size 0 skips the write, so data may then be null; the file is still created, or emptied if
    // it existed.
    if (size != 0 && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
    return path;
}

InScratchDirectory::InScratchDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer) || chdir(scratchDirectory) != 0) abort();
    previous = buffer;
}

InScratchDirectory::~InScratchDirectory() {
    if (chdir(previous.c_str()) != 0) abort();
}

bool GameLike(const Position& pos) {
    // The lowest and highest bytes, squares 0 to 7 and 56 to 63.
    constexpr Bitboard EndRanks = 0xFF000000000000FFull;
    for (int side = White; side <= Black; ++side) {
        if (PopCount(pos.colourBits[side]) > 16 || pos.pieceCount[King | side] != 1) return false;
        if (pos.pieceBits[Pawn | side] & EndRanks) return false;
    }
    return true;
}

std::string NextPiece(const uint8_t*& data, const uint8_t* end) {
    std::string piece;
    // Data advances for the caller too. With 4095 as the limit, a 5000-byte line comes out as 4095
    // and then 905 bytes; after a line of exactly 4095 its newline is still unread and yields an
    // empty piece.
    while (data < end && piece.size() < size_t(LineBufferSize - 1)) {
        char c = char(*data++);
        if (c == '\n') break;
        piece += c;
    }
    // Cuts at the first NUL; the bytes after it in this piece are consumed and dropped.
    return piece.substr(0, strlen(piece.c_str()));
}
