// libFuzzer target: arbitrary bytes as the book.txt the engine builds its book from at start
// (the working directory holds no book.bin), then the book followed from the start.
#include <cstddef>
#include <cstdint>

#include "book/book.h"
#include "book_walk.h"
#include "frontend/output.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    WriteScratchFile("book.txt", data, size);
    {
        InScratchDirectory scratch;
        LoadBook({}, consoleSink);  // the working directory only
    }
    if (book.entries.empty()) __builtin_trap();  // the starting position is always there
    WalkBook(40);
    return 0;
}
