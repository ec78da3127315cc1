// libFuzzer target: arbitrary bytes as a PGN file for "book import". The first two bytes
// choose the ply limit (up to 1023, so games past the old 600-ply history are read whole),
// the third the side counted; the book is then followed from the start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "book/book.h"
#include "book/bookimport.h"
#include "book_walk.h"
#include "frontend/bookcommands.h"
#include "frontend/job.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    if (size < 3) return 0;
    int plies = (data[0] | data[1] << 8) % 1024;
    const char* const sides[] = {"", " w", " b", " x"};
    std::string path = WriteScratchFile("games.pgn", data + 3, size - 3);
    std::string line = "book import " + path + " " + std::to_string(plies) + sides[data[2] % 4];
    ClearBook();
    BookCommand(line.c_str());
    // The import runs as a job.
    AwaitJobEnd();
    WalkBook(40);
    return 0;
}
