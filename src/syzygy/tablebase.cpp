// Large files on 32-bit builds: their sizes need a 64-bit off_t.
#define _FILE_OFFSET_BITS 64

#include "syzygy/tablebase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "syzygy/tablefile.h"
#include "syzygy/tablematerial.h"

namespace {

// One file of a material. Its layout is read when the file is found; the mapping comes at
// the first probe that needs it, published once to every thread.
struct MappedTable {
    std::string path;
    bool present = false;
    TableLayout layout;
    uint32_t magic = 0;
    std::atomic<const uint8_t*> data{nullptr};
    std::atomic<bool> failed{false};
    bool reported = false;  // under mappingLock
};

struct TableEntry {
    TableMaterial material;
    bool symmetric;
    MappedTable wdl, dtz;
};

struct KeySlot {
    uint64_t key;
    TableEntry* entry;
};

std::vector<std::unique_ptr<TableEntry>> tables;
// Open addressing by material key, each entry under its key and its mirrored key.
std::vector<KeySlot> keySlots;
int keySlotBits;
int largestPieces;
std::mutex mappingLock;

// Stands for a probe that cannot be answered; beyond every value the tables hold.
constexpr int ProbeFailed = -1000;
constexpr int NoDtzYet = 0xffff;

size_t SlotOf(uint64_t key) {
    return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - keySlotBits));
}

TableEntry* FindTable(uint64_t key) {
    if (keySlots.empty()) return nullptr;
    const size_t mask = keySlots.size() - 1;
    for (size_t i = SlotOf(key);; i = (i + 1) & mask) {
        if (!keySlots[i].entry) return nullptr;
        if (keySlots[i].key == key) return keySlots[i].entry;
    }
}

void AddKey(uint64_t key, TableEntry* entry) {
    const size_t mask = keySlots.size() - 1;
    size_t i = SlotOf(key);
    while (keySlots[i].entry && keySlots[i].key != key) i = (i + 1) & mask;
    keySlots[i] = {key, entry};
}

// Why a file or folder could not be opened, in words of our own: interfaces read the system's
// (xboard takes "No such file" in an engine's output for an engine that failed to start).
const char* OpenFailure(int error) {
    switch (error) {
        case ENOENT:
            return "it does not exist";
        case EACCES:
        case EPERM:
            return "it may not be read";
        case ENOTDIR:
            return "a part of its path is no folder";
        case ENOMEM:
            return "too little memory to map it";
        default:
            return "the system refused to open it";
    }
}

// The whole file, read-only; nullptr with the reason when it cannot be had.
const uint8_t* MapWholeFile(const char* path, uint64_t& size, std::string& problem) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = OpenFailure(errno);
        return nullptr;
    }
    struct stat status;
    void* mapped = MAP_FAILED;
    if (fstat(fd, &status) != 0) {
        problem = OpenFailure(errno);
    } else if (!S_ISREG(status.st_mode)) {
        problem = "not a regular file";
    } else if (status.st_size == 0) {
        problem = "truncated: the file is empty";
    } else if (uint64_t(status.st_size) > SIZE_MAX / 2) {
        problem = "too large to map in this build";
    } else {
        size = uint64_t(status.st_size);
        mapped = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) problem = OpenFailure(errno);
    }
    close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(mapped);
}

void Unmap(const uint8_t* data, uint64_t size) {
    munmap(const_cast<uint8_t*>(data), size_t(size));
}

void FreeTables() {
    for (auto& entry : tables) {
        for (MappedTable* table : {&entry->wdl, &entry->dtz}) {
            const uint8_t* data = table->data.load(std::memory_order_relaxed);
            if (data) Unmap(data, table->layout.fileSize);
        }
    }
    tables.clear();
    keySlots.clear();
    largestPieces = 0;
}

const uint8_t* MappedData(MappedTable& table) {
    const uint8_t* data = table.data.load(std::memory_order_acquire);
    if (data) return data;
    if (table.failed.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard<std::mutex> lock(mappingLock);
    data = table.data.load(std::memory_order_relaxed);
    if (data || table.failed.load(std::memory_order_relaxed)) return data;
    uint64_t size = 0;
    std::string problem;
    data = MapWholeFile(table.path.c_str(), size, problem);
    // The layout read when the file was found holds only for the same file.
    if (data && (size != table.layout.fileSize || size < 4 || ReadLittle32(data) != table.magic)) {
        Unmap(data, size);
        data = nullptr;
    }
    if (!data) {
        table.failed.store(true, std::memory_order_release);
        return nullptr;
    }
    table.data.store(data, std::memory_order_release);
    return data;
}

// Reads the layout of a file found under a table's name; false with the reason otherwise.
bool CheckTableFile(MappedTable& table, TableKind kind, const TableMaterial& material,
                    std::string& problem) {
    uint64_t size = 0;
    const uint8_t* data = MapWholeFile(table.path.c_str(), size, problem);
    if (!data) return false;
    bool sound = ReadTableLayout(data, size, kind, material, table.layout, problem);
    if (sound) table.magic = ReadLittle32(data);
    Unmap(data, size);
    return sound;
}

bool HasSuffix(const std::string& name, const char* suffix) {
    size_t length = strlen(suffix);
    return name.size() > length && name.compare(name.size() - length, length, suffix) == 0;
}

void ReadFolder(const std::string& folder, const TextSink* problems, TablebaseFiles& found) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        if (problems) {
            Print(*problems, "tablebase folder %s cannot be read: %s\n", folder.c_str(),
                  OpenFailure(errno));
        }
        return;
    }
    std::vector<std::string> names;
    while (const dirent* item = readdir(dir)) names.emplace_back(item->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        bool wdl = HasSuffix(name, ".rtbw");
        if (!wdl && !HasSuffix(name, ".rtbz")) continue;
        TableMaterial material;
        if (!ParseTableName(name.substr(0, name.size() - 5).c_str(), material)) continue;
        TableEntry* entry = nullptr;
        for (auto& known : tables) {
            if (known->material.key == material.key ||
                known->material.key == material.mirroredKey) {
                entry = known.get();
            }
        }
        // A name with its sides the other way round would read the table mirrored.
        if (entry && entry->material.key != material.key) continue;
        if (!entry) {
            tables.push_back(std::make_unique<TableEntry>());
            entry = tables.back().get();
            entry->material = material;
            entry->symmetric = material.key == material.mirroredKey;
        }
        MappedTable& table = wdl ? entry->wdl : entry->dtz;
        if (table.present) continue;  // an earlier folder has it
        table.path = folder + "/" + name;
        std::string problem;
        if (!CheckTableFile(table, wdl ? TableKind::Wdl : TableKind::Dtz, material, problem)) {
            found.badFiles += 1;
            if (problems) {
                Print(*problems, "tablebase file %s left out: %s\n", table.path.c_str(),
                      problem.c_str());
            }
            continue;
        }
        table.present = true;
        (wdl ? found.wdlFiles : found.dtzFiles) += 1;
    }
}

// The table's code of a piece as the engine's piece code, flip telling whether the side the
// table names first is Black.
PieceCode EngineCode(int tableCode, bool flip) {
    return PieceCode(2 * (tableCode & 7) | ((tableCode >> 3) ^ int(flip)));
}

// The stored value of the position in its table (WDL: the outcome; DTZ: plies, for the
// given outcome), ProbeFailed when the file cannot be read. A DTZ file holds one side to
// move: for the other, otherSide is set.
int ReadTable(const Position& pos, TableEntry& entry, TableKind kind, int wdl, bool* otherSide) {
    MappedTable& table = kind == TableKind::Wdl ? entry.wdl : entry.dtz;
    if (!table.present) return ProbeFailed;
    const uint8_t* data = MappedData(table);
    if (!data) return ProbeFailed;
    const TableLayout& layout = table.layout;

    // The table sees the position from its first side: where that is Black, colours swap
    // and the board turns over. A symmetric material's table holds White to move only.
    bool flip =
        entry.symmetric ? pos.sideToMove == Black : MaterialKeyOf(pos) != entry.material.key;
    int side = pos.sideToMove ^ int(flip);
    int squareFlip = flip ? 0 : 56;  // engine squares run from a8, table squares from a1

    uint8_t squares[MaxTablePieces];
    int placed = 0, file = 0;
    if (layout.hasPawns) {
        int leadCode = layout.streams[0][0].groups.pieces[0];
        for (Bitboard pawns = pos.pieceBits[EngineCode(leadCode, flip)]; pawns;) {
            squares[placed++] = uint8_t(PopLowestSquare(pawns) ^ squareFlip);
        }
        file = LeadPawnFile(squares, placed);
    }
    const ValueStream& stream =
        layout.streams[kind == TableKind::Wdl && layout.sides == 2 ? side : 0][file];
    if (kind == TableKind::Dtz && (stream.flags & StoresBlackToMove) != side &&
        !(entry.symmetric && !layout.hasPawns)) {
        *otherSide = true;
        return 0;
    }
    const PieceGroups& groups = stream.groups;
    while (placed < groups.pieceCount) {
        Bitboard pieces = pos.pieceBits[EngineCode(groups.pieces[placed], flip)];
        while (pieces && placed < groups.pieceCount) {
            squares[placed++] = uint8_t(PopLowestSquare(pieces) ^ squareFlip);
        }
        if (pieces) return ProbeFailed;
    }
    int value = StoredValue(data, stream, PositionIndex(groups, squares));
    if (value < 0) return ProbeFailed;
    if (kind == TableKind::Wdl) return value - 2;
    value = DtzPlies(data, stream, value, wdl);
    return value < 0 ? ProbeFailed : value;
}

// The WDL table's value of the position as it stands, captures not looked at.
int StoredWdl(const Position& pos) {
    if (PopCount(Occupied(pos)) == 2) return WdlDraw;
    TableEntry* entry = FindTable(MaterialKeyOf(pos));
    if (!entry) return ProbeFailed;
    return ReadTable(pos, *entry, TableKind::Wdl, 0, nullptr);
}

// The outcome with every capture looked at, within the window (fail-soft): the tables store
// any value where a capture wins, and a position whose every move captures is decided by
// the captures alone (its own value may be stored as any).
int ResolveCaptures(Position& pos, int alpha, int beta) {
    MoveList moves;
    GenerateCaptures(moves, pos);
    int best = WdlLoss, resolved = 0;
    for (int i = 0; i < moves.count; ++i) {
        Move m = MoveAt(moves, i);
        if (!MoveCaptured(m) || !MakeMove(pos, m)) continue;
        resolved += 1;
        int value = ResolveCaptures(pos, -beta, -std::max(alpha, best));
        UnmakeMove(pos);
        if (value == ProbeFailed) return ProbeFailed;
        if (-value > best) {
            best = -value;
            if (best >= beta) return best;
        }
    }
    if (resolved && resolved == CountLegalMoves(pos)) return best;
    int stored = StoredWdl(pos);
    if (stored == ProbeFailed) return ProbeFailed;
    return std::max(best, stored);
}

// The outcome, and whether a capture or pawn move reaches it: there the DTZ tables may store
// any value, and the distance is that one move.
int OutcomeWithZeroing(Position& pos, bool& zeroingBest) {
    MoveList moves;
    GenerateAllMoves(moves, pos);
    int best = WdlLoss, considered = 0;
    for (int i = 0; i < moves.count; ++i) {
        Move m = MoveAt(moves, i);
        if (!MoveCaptured(m) && TypeOf(MovePiece(m)) != Pawn) continue;
        if (!MakeMove(pos, m)) continue;
        considered += 1;
        int value = ResolveCaptures(pos, WdlLoss, WdlWin);
        UnmakeMove(pos);
        if (value == ProbeFailed) return ProbeFailed;
        if (-value > best) {
            best = -value;
            if (best == WdlWin) {
                zeroingBest = true;
                return best;
            }
        }
    }
    bool onlyZeroing = considered && considered == CountLegalMoves(pos);
    int value = onlyZeroing ? best : StoredWdl(pos);
    if (value == ProbeFailed) return ProbeFailed;
    if (best >= value) {
        zeroingBest = best > WdlDraw || onlyZeroing;
        return best;
    }
    zeroingBest = false;
    return value;
}

// The distance of a position whose next move zeroes the counter, by that move's outcome.
int DtzOfZeroingMove(int wdl) {
    static const int Dtz[5] = {-1, -101, 0, 101, 1};
    return Dtz[wdl + 2];
}

int SignOf(int value) {
    return (value > 0) - (value < 0);
}

// plyBelow: 0 at the probed position, 1 in the one-ply search a one-sided DTZ table needs.
int DtzOf(Position& pos, int plyBelow) {
    bool zeroingBest = false;
    int wdl = OutcomeWithZeroing(pos, zeroingBest);
    if (wdl == ProbeFailed) return ProbeFailed;
    if (wdl == WdlDraw) return 0;
    if (zeroingBest) return DtzOfZeroingMove(wdl);
    TableEntry* entry = FindTable(MaterialKeyOf(pos));
    if (!entry) return ProbeFailed;
    bool otherSide = false;
    int plies = ReadTable(pos, *entry, TableKind::Dtz, wdl, &otherSide);
    if (plies == ProbeFailed) return ProbeFailed;
    if (!otherSide) return (plies + (wdl & 1 ? 100 : 0)) * SignOf(wdl);
    // Only the other side to move is stored: the best move's distance, one ply more. The
    // side after the move is the stored one, unless the file's flags lie.
    if (plyBelow > 0) return ProbeFailed;
    MoveList moves;
    GenerateAllMoves(moves, pos);
    int best = NoDtzYet;
    for (int i = 0; i < moves.count; ++i) {
        Move m = MoveAt(moves, i);
        bool zeroing = MoveCaptured(m) || TypeOf(MovePiece(m)) == Pawn;
        if (!MakeMove(pos, m)) continue;
        int dtz;
        if (zeroing) {
            int outcome = ResolveCaptures(pos, WdlLoss, WdlWin);
            dtz = outcome == ProbeFailed ? ProbeFailed : -DtzOfZeroingMove(outcome);
        } else {
            int after = DtzOf(pos, plyBelow + 1);
            dtz = after == ProbeFailed ? ProbeFailed : -after;
        }
        if (dtz == ProbeFailed) {
            UnmakeMove(pos);
            return ProbeFailed;
        }
        // A mate is one ply away, not two.
        if (dtz == 1 && CountLegalMoves(pos) == 0 && InCheck(pos)) best = 1;
        if (!zeroing) dtz += SignOf(dtz);
        if (SignOf(dtz) == SignOf(wdl) && dtz < best) best = dtz;
        UnmakeMove(pos);
    }
    return best == NoDtzYet ? -1 : best;
}

bool Probeable(const Position& pos) {
    return !(pos.castling & 15) && HasOneKingEach(pos) && PopCount(Occupied(pos)) <= largestPieces;
}

}  // namespace

TablebaseFiles InitTablebases(const char* paths, const TextSink* problems) {
    static std::once_flag indexing;
    std::call_once(indexing, InitTableIndexing);
    FreeTables();
    TablebaseFiles found{};
    for (const char* start = paths; *start;) {
        const char* end = strchr(start, ':');
        if (!end) end = start + strlen(start);
        if (end > start) ReadFolder(std::string(start, end), problems, found);
        start = *end ? end + 1 : end;
    }

    size_t slots = 16;
    while (slots < 4 * tables.size()) slots *= 2;
    keySlots.assign(slots, KeySlot{0, nullptr});
    keySlotBits = __builtin_ctzll(slots);
    for (auto& entry : tables) {
        AddKey(entry->material.key, entry.get());
        AddKey(entry->material.mirroredKey, entry.get());
        if (entry->wdl.present) {
            found.tables += 1;
            largestPieces = std::max(largestPieces, entry->material.pieces);
        }
    }
    found.largestPieces = largestPieces;
    return found;
}

int TablebaseLargest() {
    return largestPieces;
}

void ReportTablebaseProblems(const TextSink& sink) {
    std::lock_guard<std::mutex> lock(mappingLock);
    for (auto& entry : tables) {
        for (MappedTable* table : {&entry->wdl, &entry->dtz}) {
            if (!table->failed.load(std::memory_order_relaxed) || table->reported) continue;
            table->reported = true;
            Print(sink, "tablebase file %s could not be read again and is left out\n",
                  table->path.c_str());
        }
    }
}

bool ProbeWdl(Position& pos, WdlOutcome* outcome) {
    if (!Probeable(pos)) return false;
    int value = ResolveCaptures(pos, WdlLoss, WdlWin);
    if (value == ProbeFailed) return false;
    *outcome = WdlOutcome(value);
    return true;
}

bool ProbeDtz(Position& pos, int* dtz) {
    if (!Probeable(pos)) return false;
    int value = DtzOf(pos, 0);
    if (value == ProbeFailed) return false;
    *dtz = value;
    return true;
}
