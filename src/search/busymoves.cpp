#include "search/busymoves.h"

#include <atomic>

bool shareWork = false;

namespace {

constexpr int BusySlots = 1 << 15;

// A slot holds the high half of the mixed key of the node and move being searched, 0 when
// free. Two searches that share a slot only cost a deferral that was not needed.
std::atomic<uint32_t> busySlots[BusySlots];

uint64_t MixedKey(uint64_t positionKey, Move m) {
    return positionKey ^ (uint64_t(m) * 0x9E3779B97F4A7C15ull);
}

uint32_t Tag(uint64_t key) {
    return uint32_t(key >> 32) | 1;
}

std::atomic<uint32_t>& SlotOf(uint64_t key) {
    return busySlots[key & (BusySlots - 1)];
}

}  // namespace

bool MoveIsBusy(uint64_t positionKey, Move m) {
    uint64_t key = MixedKey(positionKey, m);
    return SlotOf(key).load(std::memory_order_relaxed) == Tag(key);
}

void MarkMoveBusy(uint64_t positionKey, Move m) {
    uint64_t key = MixedKey(positionKey, m);
    SlotOf(key).store(Tag(key), std::memory_order_relaxed);
}

void ClearMoveBusy(uint64_t positionKey, Move m) {
    uint64_t key = MixedKey(positionKey, m);
    uint32_t tag = Tag(key);
    // Another search may have taken the slot since.
    SlotOf(key).compare_exchange_strong(tag, 0, std::memory_order_relaxed);
}
