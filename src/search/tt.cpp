#include "search/tt.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>

#if defined(__i386__)
#include <cpuid.h>
#endif

HashSlotWords* hashEntries = nullptr;
uint64_t hashSize = 0;
std::atomic<uint8_t> hashAge{0};
uint64_t hashReciprocal = 0;

namespace {

bool HasPrefetch() {
#if defined(__i386__)
    unsigned int eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE);
#else
    return true;
#endif
}

}  // namespace

const bool hardwarePrefetch = HasPrefetch();

namespace {

constexpr double EntryBytes = 20.0;  // the size reckoned for one entry in the size line
HashSlotWords fallbackEntry;         // used when not even one entry can be allocated

// A table larger than half the physical memory is refused like a failed allocation: the
// system might grant it lazily and fail only once the search touches its pages.
uint64_t MaxEntries() {
    uint64_t limit = SIZE_MAX / sizeof(HashSlotWords);
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        uint64_t half = uint64_t(pages) * uint64_t(pageSize) / 2 / sizeof(HashSlotWords);
        if (half < limit) limit = half;
    }
    return limit;
}

// The table is mapped directly, aligned to 2 MB and marked for huge pages: its slots are
// touched at random, and with small pages most probes would also miss the address cache.
constexpr size_t HugePageBytes = size_t(2) << 20;
void* mappedBase = nullptr;
size_t mappedBytes = 0;

HashSlotWords* AllocateEntries(uint64_t count) {
    if (count > MaxEntries()) return nullptr;
    size_t bytes = size_t(count) * sizeof(HashSlotWords);
    if (bytes > SIZE_MAX - 2 * HugePageBytes) return nullptr;
    // Whole huge pages, and room to align them: the table's last page is a huge one too.
    size_t hugeBytes = (bytes + HugePageBytes - 1) & ~(HugePageBytes - 1);
    size_t length = hugeBytes + HugePageBytes;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    mappedBase = base;
    mappedBytes = length;
    uintptr_t aligned = (uintptr_t(base) + HugePageBytes - 1) & ~uintptr_t(HugePageBytes - 1);
    madvise(reinterpret_cast<void*>(aligned), hugeBytes, MADV_HUGEPAGE);
    return reinterpret_cast<HashSlotWords*>(aligned);
}

// A new table's pages are faulted in by a thread of their own: faulting a large table takes a
// second or more, which would otherwise stall the first search. It never changes what the
// table holds, so searches and clearing may run meanwhile. It works in pieces, so that a
// resize or the end of the process waits for one piece at most.
struct PageToucher {
    std::thread thread;
    std::atomic<bool> stop{false};

    void Start(HashSlotWords* entries, size_t bytes) {
        Finish();
        stop = false;
        thread = std::thread([this, entries, bytes] {
            // Named, so that a look at the process tells it from the search threads.
            pthread_setname_np(pthread_self(), "table pages");
            Touch(entries, bytes);
        });
    }
    void Wait() {
        if (thread.joinable()) thread.join();
    }
    void Finish() {
        stop = true;
        Wait();
    }
    ~PageToucher() { Finish(); }

    void Touch(HashSlotWords* entries, size_t bytes) {
        constexpr size_t PieceBytes = HugePageBytes;
        char* start = reinterpret_cast<char*>(entries);
        for (size_t done = 0; done < bytes && !stop; done += PieceBytes) {
            size_t length = bytes - done < PieceBytes ? bytes - done : PieceBytes;
            if (madvise(start + done, length, MADV_POPULATE_WRITE) == 0) continue;
            // Short of memory: the searches fault in what they use, as without this thread.
            if (errno != EINVAL) return;
            // Kernels before 5.14 lack that advice: a read-modify-write of one word per page
            // faults the page in writable and, being atomic, loses no store of a search.
            size_t pageSlots = size_t(sysconf(_SC_PAGESIZE)) / sizeof(HashSlotWords);
            size_t first = done / sizeof(HashSlotWords),
                   end = (done + length) / sizeof(HashSlotWords);
            for (size_t i = first; i < end; i += pageSlots) {
                entries[i].check.fetch_or(0, std::memory_order_relaxed);
            }
        }
    }
};
PageToucher pageToucher;

// Whether anything was stored since the table was made: a fresh table is as empty as clearing
// leaves it, and clearing a fresh one would wait for its every page.
std::atomic<bool> hashWritten{false};

void ReleaseEntries() {
    pageToucher.Finish();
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
            fallbackEntry.check = 0;
            fallbackEntry.data = 0;
            hashEntries = &fallbackEntry;
        }
        result.granted = count;
    }
    hashSize = count;
    hashReciprocal = UINT64_MAX / count;
    hashWritten = false;
    if (hashEntries != &fallbackEntry)
        pageToucher.Start(hashEntries, size_t(count) * sizeof(HashSlotWords));
    return result;
}

void AwaitHashPages() {
    pageToucher.Wait();
}

double HashMegabytes() {
    return double(hashSize) * EntryBytes / 1048576.0;
}

namespace {

HashSlotWords& SlotOf(uint64_t key) {
    return hashEntries[HashSlot(key)];
}

// Moves a mate or tablebase score away from zero by shift plies (toward zero for a negative
// shift): both count the plies from the root.
int ShiftMateScore(int score, int shift) {
    int magnitude = score < 0 ? -score : score;
    // Evaluations, nearly every score, lie below both.
    if (magnitude < TablebaseWinBound) return score;
    bool fromRoot =
        magnitude <= TablebaseWinScore || (magnitude >= MateBound && magnitude <= MateScore);
    if (!fromRoot) return score;
    return score > 0 ? score + shift : score - shift;
}

// The data word: move in bits 0-24, depth 25-32, age 33-40, bound / 16 in 41-43, score
// (signed) in 44-63.
constexpr int DepthShift = 25, AgeShift = 33, BoundShift = 41, ScoreShift = 44;
constexpr uint64_t MoveBits = (uint64_t(1) << DepthShift) - 1;

uint64_t PackEntry(Move move, int depth, uint8_t age, int bound, int score) {
    return (move & MoveBits) | uint64_t(uint8_t(depth)) << DepthShift | uint64_t(age) << AgeShift |
           uint64_t(bound >> 4) << BoundShift | uint64_t(int64_t(score)) << ScoreShift;
}

int8_t DepthOf(uint64_t data) {
    return int8_t(uint8_t(data >> DepthShift));
}

uint8_t AgeOf(uint64_t data) {
    return uint8_t(data >> AgeShift);
}

// Both halves of the data enter the check's low half, which is all that is compared: a check
// and a data word from two different stores pass only if the words differ alike in both halves.
uint64_t KeyCheck(uint64_t key, uint64_t data) {
    return key ^ data ^ (data >> 32);
}

}  // namespace

void StoreHash(const Position& pos, Move move, int depth, int score, int bound, int ply) {
    uint64_t key = PositionKey(pos);
    HashSlotWords& slot = SlotOf(key);
    uint64_t old = slot.data.load(std::memory_order_relaxed);
    uint8_t age = hashAge.load(std::memory_order_relaxed);
    if (AgeOf(old) == age && int8_t(depth) < DepthOf(old)) return;
    // Mate scores are kept relative to the stored position, not to the root.
    uint64_t data = PackEntry(move, depth, age, bound, ShiftMateScore(score, ply));
    slot.check.store(KeyCheck(key, data), std::memory_order_relaxed);
    slot.data.store(data, std::memory_order_relaxed);
    if (!hashWritten.load(std::memory_order_relaxed)) hashWritten = true;
}

bool FindHashEntry(const Position& pos, HashEntry& entry) {
    uint64_t key = PositionKey(pos);
    const HashSlotWords& slot = SlotOf(key);
    uint64_t check = slot.check.load(std::memory_order_relaxed);
    uint64_t data = slot.data.load(std::memory_order_relaxed);
    if (uint32_t(KeyCheck(check, data)) != uint32_t(key)) return false;
    entry.move = Move(data & MoveBits);
    entry.depth = DepthOf(data);
    entry.age = AgeOf(data);
    entry.bound = uint8_t((data >> BoundShift & 7) << 4);
    entry.score = int32_t(int64_t(data) >> ScoreShift);
    return true;
}

bool ProbeHash(const Position& pos, int alpha, int beta, int depth, int ply, int& score,
               Move& hashMove) {
    HashEntry entry;
    if (!FindHashEntry(pos, entry)) {
        hashMove = 0;
        return false;
    }
    hashMove = entry.move;
    if (entry.depth < depth) return false;
    int s = ShiftMateScore(entry.score, -ply);
    switch (entry.bound) {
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

int HashFullPermille() {
    // The first slots stand for the whole table: keys spread evenly over it.
    uint64_t sample = std::min<uint64_t>(hashSize, 1000);
    uint64_t used = 0;
    for (uint64_t i = 0; i < sample; i++) {
        const HashSlotWords& slot = hashEntries[i];
        uint64_t data = slot.data.load(std::memory_order_relaxed);
        if (KeyCheck(slot.check.load(std::memory_order_relaxed), data) != 0) ++used;
    }
    return sample == 0 ? 0 : int(used * 1000 / sample);
}

void ClearHash() {
    if (!hashWritten) return;
    // Key 0, as in a fresh table; the data stays.
    for (uint64_t i = 0; i < hashSize; i++) {
        HashSlotWords& slot = hashEntries[i];
        slot.check.store(KeyCheck(0, slot.data.load(std::memory_order_relaxed)),
                         std::memory_order_relaxed);
    }
}
