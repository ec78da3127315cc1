#include "search/tt.h"

#include <cstdint>
#include <cstdlib>

#include "frontend/commandloop.h"
#include "frontend/output.h"

HashEntry* hashEntries = nullptr;
uint64_t hashSize = 0;
uint8_t hashAge = 0;

namespace {

constexpr double EntryBytes = 20.0;  // the size reckoned for one entry in the size line
HashEntry fallbackEntry;             // used when not even one entry can be allocated

HashEntry* AllocateEntries(uint64_t count) {
    if (count > SIZE_MAX / sizeof(HashEntry)) return nullptr;
    return static_cast<HashEntry*>(calloc(size_t(count), sizeof(HashEntry)));
}

}  // namespace

void ResizeHash(double megabytes) {
    if (hashEntries != &fallbackEntry) free(hashEntries);
    hashEntries = nullptr;
    double wanted = megabytes * 1048576.0 / EntryBytes;
    // NaN and sizes below one entry give one entry; sizes beyond any memory are capped
    // before the conversion so that it stays defined.
    int64_t entries = wanted >= 1.0 ? (wanted < 4.0e18 ? int64_t(wanted) : int64_t(4.0e18)) : 1;
    uint64_t count = uint64_t(entries);
    hashEntries = AllocateEntries(count);
    if (!hashEntries) {
        // The old table is gone: fall back to the largest table that can be had.
        uint64_t requested = count;
        while (!hashEntries && count > 1) {
            count /= 2;
            hashEntries = AllocateEntries(count);
        }
        if (!hashEntries) {
            count = 1;
            fallbackEntry = HashEntry{};
            hashEntries = &fallbackEntry;
        }
        if (protocolMode == Uci) {
            Output("info string not enough memory for %llu hash entries, using %llu\n",
                   (unsigned long long)requested, (unsigned long long)count);
        } else {
            Output("not enough memory for %llu hash entries, using %llu\n",
                   (unsigned long long)requested, (unsigned long long)count);
        }
    }
    hashSize = count;
    if (protocolMode != Uci) {
        Output("main hash: %8lld nodes = ", (long long)hashSize);
        Output("%lf MB\n", double(hashSize) * EntryBytes / 1048576.0);
    }
}
