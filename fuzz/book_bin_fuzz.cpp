// libFuzzer target: arbitrary bytes as a book.bin file. The book is loaded and followed from
// the starting position; a saved and reloaded copy must hold the same keys and counts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "book/book.h"
#include "book_walk.h"
#include "frontend/output.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    std::string path = WriteScratchFile("input.bin", data, size);
    std::string saved = WriteScratchFile("saved.bin", nullptr, 0);
    book.entries.clear();
    if (!LoadBookFile(path.c_str(), consoleSink)) __builtin_trap();
    std::map<uint64_t, int32_t> loaded = book.entries;
    WalkBook(12);
    if (!SaveBookFile(saved.c_str(), consoleSink)) __builtin_trap();
    book.entries.clear();
    if (!LoadBookFile(saved.c_str(), consoleSink) || book.entries != loaded) __builtin_trap();
    return 0;
}
