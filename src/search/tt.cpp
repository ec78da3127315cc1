#include "search/tt.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

HashEntry* hashEntries = nullptr;
uint64_t hashSize = 0;
uint8_t hashAge = 0;
uint64_t hashReciprocal = 0;

namespace {

constexpr double EntryBytes = 20.0;  // the size reckoned for one entry in the size line
HashEntry fallbackEntry;             // used when not even one entry can be allocated

// A table larger than half the physical memory is refused like a failed allocation: the
// system might grant it lazily and fail only once the search touches its pages.
uint64_t MaxEntries() {
    uint64_t limit = SIZE_MAX / sizeof(HashEntry);
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        uint64_t half = uint64_t(pages) * uint64_t(pageSize) / 2 / sizeof(HashEntry);
        if (half < limit) limit = half;
    }
    return limit;
}

// The table is mapped directly, aligned to 2 MB and marked for huge pages: its slots are
// touched at random, and with small pages most probes would also miss the address cache.
constexpr size_t HugePageBytes = size_t(2) << 20;
void* mappedBase = nullptr;
size_t mappedBytes = 0;

HashEntry* AllocateEntries(uint64_t count) {
    if (count > MaxEntries()) return nullptr;
    size_t bytes = size_t(count) * sizeof(HashEntry);
    if (bytes > SIZE_MAX - HugePageBytes) return nullptr;
    size_t length = bytes + HugePageBytes;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    mappedBase = base;
    mappedBytes = length;
    uintptr_t aligned = (uintptr_t(base) + HugePageBytes - 1) & ~uintptr_t(HugePageBytes - 1);
    size_t hugeBytes = (bytes + HugePageBytes - 1) & ~(HugePageBytes - 1);
    if (aligned + hugeBytes <= uintptr_t(base) + length) {
        madvise(reinterpret_cast<void*>(aligned), hugeBytes, MADV_HUGEPAGE);
    }
    return reinterpret_cast<HashEntry*>(aligned);
}

void ReleaseEntries() {
    if (mappedBase) munmap(mappedBase, mappedBytes);
    mappedBase = nullptr;
    mappedBytes = 0;
}

}  // namespace

HashResize ResizeHash(double megabytes) {
    double wanted = megabytes * 1048576.0 / EntryBytes;
    // NaN and sizes below one entry give one entry; sizes beyond any memory are capped
    // before the conversion so that it stays defined.
    int64_t entries = wanted >= 1.0 ? (wanted < 4.0e18 ? int64_t(wanted) : int64_t(4.0e18)) : 1;
    return ResizeHashEntries(uint64_t(entries));
}

HashResize ResizeHashEntries(uint64_t count) {
    if (count == 0) count = 1;
    ReleaseEntries();
    hashEntries = AllocateEntries(count);
    HashResize result = {count, count};
    if (!hashEntries) {
        // The old table is gone: fall back to the largest table that can be had.
        while (!hashEntries && count > 1) {
            count /= 2;
            hashEntries = AllocateEntries(count);
        }
        if (!hashEntries) {
            count = 1;
            fallbackEntry = HashEntry{};
            hashEntries = &fallbackEntry;
        }
        result.granted = count;
    }
    hashSize = count;
    hashReciprocal = UINT64_MAX / count;
    return result;
}

double HashMegabytes() {
    return double(hashSize) * EntryBytes / 1048576.0;
}

namespace {

HashEntry& SlotOf(uint64_t key) {
    return hashEntries[HashSlot(key)];
}

// Moves a mate score away from zero by shift plies (toward zero for a negative shift).
int ShiftMateScore(int score, int shift) {
    if (score >= MateBound && score <= MateScore) return score + shift;
    if (score <= -MateBound && score >= -MateScore) return score - shift;
    return score;
}

}  // namespace

void StoreHash(const Position& pos, Move move, int depth, int score, int bound, int ply) {
    uint64_t key = PositionKey(pos);
    HashEntry& entry = SlotOf(key);
    if (entry.age == hashAge && int8_t(depth) < entry.depth) return;
    entry.age = hashAge;
    entry.depth = int8_t(depth);
    // Mate scores are kept relative to the stored position, not to the root.
    entry.score = ShiftMateScore(score, ply);
    entry.keyCheck = uint32_t(key);
    entry.move = move;
    entry.bound = uint8_t(bound);
}

const HashEntry* FindHashEntry(const Position& pos) {
    uint64_t key = PositionKey(pos);
    const HashEntry& entry = SlotOf(key);
    return entry.keyCheck == uint32_t(key) ? &entry : nullptr;
}

bool ProbeHash(const Position& pos, int alpha, int beta, int depth, int ply, int& score,
               Move& hashMove) {
    const HashEntry* entry = FindHashEntry(pos);
    if (!entry) {
        hashMove = 0;
        return false;
    }
    hashMove = entry->move;
    if (entry->depth < depth) return false;
    int s = ShiftMateScore(entry->score, -ply);
    switch (entry->bound) {
        case Exact:
            score = s;
            return true;
        case UpperBound:
            if (s > alpha) return false;
            score = alpha;
            return true;
        case LowerBound:
            if (s < beta) return false;
            score = beta;
            return true;
        default:
            return false;
    }
}

void ClearHash() {
    for (uint64_t i = 0; i < hashSize; i++) hashEntries[i].keyCheck = 0;
}
