// A table file's layout, checked against its size, and the values its compressed streams
// hold. A WDL file (.rtbw) holds a stream for each side to move (one where the material is
// symmetric), a DTZ file (.rtbz) one for a single side; with pawns each of them four times,
// one per file of the leading pawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syzygy/tablematerial.h"

enum class TableKind { Wdl, Dtz };

// Stream flags.
constexpr uint8_t StoresBlackToMove = 1;  // DTZ: the side whose moves the stream holds
constexpr uint8_t ValuesMapped = 2;       // DTZ: values are ranks into the file's value maps
constexpr uint8_t WinsInPlies = 4;        // DTZ: wins counted in plies, else in moves
constexpr uint8_t LossesInPlies = 8;
constexpr uint8_t WideMaps = 16;  // DTZ: map entries of two bytes
constexpr uint8_t SingleValue = 128;

// One compressed stream: Huffman codes of symbols, each of which stands for a run of values
// (pairs of symbols, recursively), in blocks found through a sparse index.
struct ValueStream {
    PieceGroups groups;
    uint8_t flags;
    uint8_t singleValue;
    uint8_t blockSizeBits, spanBits, minCodeLength;
    uint32_t blocks, blockLengthCount;
    uint64_t sparseIndexCount;
    // Offsets in the file.
    uint64_t sparseIndex;   // 6 bytes an entry: first block, offset into it
    uint64_t blockLengths;  // 2 bytes a block: its values less one
    uint64_t data;
    uint64_t lowestSymbol;           // 2 bytes per code length: the first symbol of that length
    uint64_t symbolTree;             // 3 bytes per symbol: two 12-bit halves
    std::vector<uint8_t> symbolRun;  // values less one each symbol stands for
    std::vector<uint64_t> codeBase;  // per code length: its lowest code, left-aligned
    // DTZ value maps, by outcome: offset of the first entry, entries.
    uint64_t mapStart[4];
    uint32_t mapLength[4];
};

struct TableLayout {
    bool hasPawns;
    int sides;  // streams per leading-pawn file
    int files;
    ValueStream streams[2][4];  // [table side to move][file]
    uint64_t fileSize;
};

// Reads the layout of a table file of the given material; false, with the reason in problem,
// when the bytes are not such a table: wrong magic, a header that does not match the name,
// sizes that need more bytes than the file has or do not add up.
bool ReadTableLayout(const uint8_t* data, uint64_t size, TableKind kind,
                     const TableMaterial& material, TableLayout& layout, std::string& problem);

// The value stored at index (below the stream's positions), -1 where the bytes contradict
// the layout (a file changed after it was read).
int StoredValue(const uint8_t* data, const ValueStream& stream, uint64_t index);

// A DTZ stream's value for the position's outcome (-2..2, not a draw) in plies, before the
// fifty-move rule's 100 for cursed wins and blessed losses; -1 for a value outside its map.
int DtzPlies(const uint8_t* data, const ValueStream& stream, int value, int wdl);

inline uint16_t ReadLittle16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t ReadLittle32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
