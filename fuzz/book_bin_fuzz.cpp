// libFuzzer target: arbitrary bytes as a book.bin file. Bytes that are no whole number of
// 12-byte records must be refused with nothing merged; their whole records are then loaded
// and followed from the starting position, and a saved and reloaded copy must hold the same
// keys and counts.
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
    constexpr size_t RecordSize = 12;
    std::string path = WriteScratchFile("input.bin", data, size);
    std::string saved = WriteScratchFile("saved.bin", nullptr, 0);
    book.entries.clear();
    if (size % RecordSize != 0) {
        if (LoadBookFile(path.c_str(), consoleSink) || !book.entries.empty()) __builtin_trap();
        path = WriteScratchFile("input.bin", data, size - size % RecordSize);
    }
    if (!LoadBookFile(path.c_str(), consoleSink)) __builtin_trap();
    std::map<uint64_t, int32_t> loaded = book.entries;
    WalkBook(12);
    if (!SaveBookFile(saved.c_str(), consoleSink)) __builtin_trap();
    book.entries.clear();
    if (!LoadBookFile(saved.c_str(), consoleSink) || book.entries != loaded) __builtin_trap();
    return 0;
}
