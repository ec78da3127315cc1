/*
 * Turns the bytes of a table file into a TableLayout and looks single values up through it.
 * ReadTableLayout walks the file once, front to back, checking every size, and records offsets
 * instead of pointers, so the layout outlives the mapping it was read from and serves a later one
 * of the same file. StoredValue then goes from an index to a block, from the block to a symbol and
 * from the symbol to a value; DtzPlies turns a DTZ value into plies. Lookups rely on the limits
 * checked at reading, so loosening a check there can break decoding here.
 */
#include "syzygy/tablefile.h"

#include <cstdio>

namespace {

constexpr uint32_t WdlMagic = 0x5d23e871, DtzMagic = 0xa50c66d7;
// Bits of the header's fifth byte, the one behind the magic number.
constexpr uint8_t HeaderSplit = 1, HeaderPawns = 2;
// A right half of twelve ones marks a leaf. With at most 4095 symbols the highest number is 4094,
// so the mark cannot be taken for a symbol.
constexpr int LeafMark = 0xfff;
constexpr int MaxSymbols = 4095;
// StoredValue keeps at least 33 undecoded bits at the start of each step, so a code of up to 32
// bits is there in full.
constexpr int MaxCodeLength = 32;
constexpr uint64_t ChecksumBytes = 16;

uint32_t ReadBig32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint64_t ReadBig64(const uint8_t* p) {
    return uint64_t(ReadBig32(p)) << 32 | ReadBig32(p + 4);
}
// A symbol's two halves are 12-bit numbers packed into three bytes: 0x34 0x12 0xab gives 0x234 on
// the left and 0xab1 on the right.
int LeftHalf(const uint8_t* pair) {
    return (pair[1] & 0xf) << 8 | pair[0];
}
int RightHalf(const uint8_t* pair) {
    return pair[2] << 4 | pair[1] >> 4;
}

// The file read front to back; every read is checked against its size first.
struct FileReader {
    const uint8_t* data;
    uint64_t size;
    // Offset of the next unread byte. AlignTo may push it past size; the next Has reports that.
    uint64_t at;
    std::string& problem;

    bool Has(uint64_t bytes, const char* what) {
        // Subtracting, and only after at is known to be within size, keeps a huge byte count from
        // wrapping round and passing.
        if (at <= size && bytes <= size - at) return true;
        char text[160];
        snprintf(text, sizeof text, "truncated: %s needs bytes beyond its %llu", what,
                 (unsigned long long)size);
        problem = text;
        return false;
    }
    bool Skip(uint64_t bytes, const char* what) {
        if (!Has(bytes, what)) return false;
        at += bytes;
        return true;
    }
    // Works for powers of two only: with 64, 70 becomes 128 and 128 stays.
    void AlignTo(uint64_t boundary) { at = (at + boundary - 1) & ~(boundary - 1); }
};

bool Fail(std::string& problem, const char* why) {
    problem = why;
    return false;
}

// The pieces of a stream must be those of the name, equal pieces side by side, led as the
// encoding of the material needs.
bool CheckPieces(PieceGroups& groups, const TableMaterial& material, std::string& problem) {
    // Counted by colour (bit 3 of the code) and by kind less one, which puts pawns at 0 as in
    // material.count.
    int count[2][TableKinds + 1] = {};
    for (int i = 0; i < groups.pieceCount; ++i) {
        int code = groups.pieces[i], kind = code & 7;
        if (kind < TablePawn || kind > TableKing || code > 15) {
            return Fail(problem, "corrupt: a piece code of its header is no piece");
        }
        count[code >> 3][kind - 1] += 1;
        // A code seen before must also be the one just before: pawn, knight, pawn fails at the
        // third piece. ReadTable puts all pieces of a code on the board squares at the code's
        // first place in the list, so a split run would misplace them.
        for (int j = 0; j + 1 < i; ++j) {
            if (groups.pieces[j] == code && groups.pieces[i - 1] != code) {
                return Fail(problem, "corrupt: its header does not list equal pieces together");
            }
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (int kind = 0; kind < TableKinds; ++kind) {
            if (count[side][kind] != material.count[side][kind]) {
                return Fail(problem, "its header lists other pieces than its name");
            }
        }
        if (count[side][TableKing - 1] != 1) {
            return Fail(problem, "its header lists other pieces than its name");
        }
    }
    bool pawns[2] = {material.count[0][0] > 0, material.count[1][0] > 0};
    groups.otherPawns = pawns[0] && pawns[1];
    groups.leadPawns = 0;
    groups.uniqueLead = false;
    if (pawns[0] || pawns[1]) {
        if ((groups.pieces[0] & 7) != TablePawn) {
            return Fail(problem, "corrupt: its header does not lead with pawns");
        }
        // Counts the run of pawns of the colour that leads. If the other side has pawns too, the
        // run ends before the list does, so the entry read after it exists; it must be a pawn of
        // the other colour, which bit 3 alone tells apart.
        while (groups.leadPawns < groups.pieceCount &&
               groups.pieces[groups.leadPawns] == groups.pieces[0]) {
            groups.leadPawns += 1;
        }
        if (groups.otherPawns && groups.pieces[groups.leadPawns] != (groups.pieces[0] ^ 8)) {
            return Fail(problem, "corrupt: its header does not list both sides' pawns first");
        }
    } else {
        // One kind that a side has exactly once is enough for a unique lead; without it the first
        // two pieces must be the kings.
        for (int side = 0; side < 2; ++side) {
            for (int kind = 0; kind < TableKinds; ++kind) {
                if (material.count[side][kind] == 1) groups.uniqueLead = true;
            }
        }
        if (!groups.uniqueLead &&
            ((groups.pieces[0] & 7) != TableKing || (groups.pieces[1] & 7) != TableKing)) {
            return Fail(problem, "corrupt: its header does not lead with the kings");
        }
    }
    return true;
}

// How many values less one a symbol stands for: 0 for a leaf, else the sum of its halves'
// runs and one. A symbol that reaches itself, or a run beyond 255, is corruption.
bool SetSymbolRun(const uint8_t* tree, int symbol, std::vector<uint8_t>& run,
                  std::vector<uint8_t>& state, TableKind kind) {
    // States: 0 not seen, 1 being worked out, 2 done. Meeting a 1 again means the symbol contains
    // itself, which would send the recursion, and later the descent in StoredValue, round without
    // end.
    if (state[symbol] == 2) return true;
    if (state[symbol] == 1) return false;
    state[symbol] = 1;
    const uint8_t* pair = tree + 3 * symbol;
    int left = LeftHalf(pair), right = RightHalf(pair);
    if (right == LeafMark) {
        // A WDL leaf holds an outcome from 0 to 4, which ReadTable shifts to -2 to 2.
        if (kind == TableKind::Wdl && left > 4) return false;
        run[symbol] = 0;
    } else {
        int symbols = int(run.size());
        if (left >= symbols || right >= symbols) return false;
        if (!SetSymbolRun(tree, left, run, state, kind)) return false;
        if (!SetSymbolRun(tree, right, run, state, kind)) return false;
        // Runs are counts less one, so two leaves make 0 + 0 + 1 = 1, meaning two values. A pair
        // therefore has a run above 0, and StoredValue can tell a leaf by its run of 0.
        int total = run[left] + run[right] + 1;
        if (total > 255) return false;
        run[symbol] = uint8_t(total);
    }
    state[symbol] = 2;
    return true;
}

// A stream's sizes and code tables, which follow the headers of all streams.
bool ReadStreamSizes(FileReader& file, ValueStream& stream, TableKind kind) {
    if (!file.Has(1, "a stream's flags")) return false;
    stream.flags = file.data[file.at++];
    // A stream with one value for all its positions has nothing after that byte: no codes, sparse
    // index, blocks or lengths. The later passes skip it.
    if (stream.flags & SingleValue) {
        if (!file.Has(1, "a stream's value")) return false;
        stream.singleValue = file.data[file.at++];
        if (kind == TableKind::Wdl && stream.singleValue > 4) {
            return Fail(file.problem, "corrupt: a stream's single value is no outcome");
        }
        return true;
    }
    if (!file.Has(9, "a stream's sizes")) return false;
    const uint8_t* p = file.data + file.at;
    stream.blockSizeBits = p[0];
    stream.spanBits = p[1];
    stream.blocks = ReadLittle32(p + 3);
    // There may be more block lengths than blocks, by the count in p[2]. A sum that wraps round
    // comes out below blocks and is refused below.
    stream.blockLengthCount = stream.blocks + p[2];
    int maxCodeLength = p[7];
    stream.minCodeLength = p[8];
    file.at += 9;
    // A block has at least 8 bytes because decoding starts by reading 64 bits. The upper limits
    // keep the shifts by these bits within 32 and 64 bits.
    if (stream.blockSizeBits < 3 || stream.blockSizeBits > 31 || stream.spanBits > 62 ||
        stream.blocks == 0 || stream.blockLengthCount < stream.blocks) {
        return Fail(file.problem, "corrupt: a stream's block sizes are impossible");
    }
    if (stream.minCodeLength < 1 || maxCodeLength < stream.minCodeLength ||
        maxCodeLength > MaxCodeLength) {
        return Fail(file.problem, "corrupt: a stream's code lengths are impossible");
    }
    int lengths = maxCodeLength - stream.minCodeLength + 1;
    stream.lowestSymbol = file.at;
    if (!file.Skip(2 * uint64_t(lengths), "a stream's code table")) return false;
    if (!file.Has(2, "a stream's symbol count")) return false;
    int symbols = ReadLittle16(file.data + file.at);
    file.at += 2;
    if (symbols < 1 || symbols > MaxSymbols) {
        return Fail(file.problem, "corrupt: a stream's symbol count is impossible");
    }
    stream.symbolTree = file.at;
    // An odd number of symbols is followed by a padding byte: 3 symbols take 9 + 1 = 10 bytes.
    if (!file.Skip(3 * uint64_t(symbols) + (symbols & 1), "a stream's symbols")) return false;

    const uint8_t* lowest = file.data + stream.lowestSymbol;
    // Codes of one length are consecutive, and longer codes have smaller values, so each length's
    // first code follows from the next longer one's. With lengths 1 and 2 and lowest symbols 2 and
    // 0, the bases are (0 + 2 - 0) / 2 = 1 and 0: code 1 is symbol 2, codes 00 and 01 are symbols
    // 0 and 1.
    stream.codeBase.assign(size_t(lengths), 0);
    for (int i = lengths - 2; i >= 0; --i) {
        stream.codeBase[i] = (stream.codeBase[i + 1] + ReadLittle16(lowest + 2 * i) -
                              ReadLittle16(lowest + 2 * i + 2)) /
                             2;
    }
    // Moves the bases to the top of 64 bits, to be compared directly with the bits being decoded.
    // This must follow the loop above, which works on unshifted codes.
    for (int i = 0; i < lengths; ++i) stream.codeBase[i] <<= 64 - stream.minCodeLength - i;

    stream.symbolRun.assign(size_t(symbols), 0);
    std::vector<uint8_t> state(size_t(symbols), 0);
    for (int symbol = 0; symbol < symbols; ++symbol) {
        if (!SetSymbolRun(file.data + stream.symbolTree, symbol, stream.symbolRun, state, kind)) {
            return Fail(file.problem, "corrupt: a stream's symbol tree is broken");
        }
    }

    uint64_t positions = stream.groups.factor[stream.groups.groupCount];
    uint64_t span = uint64_t(1) << stream.spanBits;
    // Rounded up, for a last span that is not full: 1000 positions in spans of 64 give 15 + 1 = 16
    // entries.
    stream.sparseIndexCount = (positions >> stream.spanBits) + ((positions & (span - 1)) != 0);
    return true;
}

// Four maps stand one behind the other, each a length and then that many entries, in bytes or,
// when wide, 16-bit numbers. DtzPlies picks one by outcome.
bool ReadValueMaps(FileReader& file, ValueStream& stream) {
    if (!(stream.flags & ValuesMapped)) return true;
    bool wide = stream.flags & WideMaps;
    if (wide) file.AlignTo(2);
    for (int i = 0; i < 4; ++i) {
        if (!file.Has(wide ? 2 : 1, "a value map")) return false;
        uint32_t length = wide ? ReadLittle16(file.data + file.at) : file.data[file.at];
        stream.mapStart[i] = file.at + (wide ? 2 : 1);
        stream.mapLength[i] = length;
        // The one more is the length itself, as wide as an entry.
        if (!file.Skip((wide ? 2 : 1) * (uint64_t(length) + 1), "a value map")) return false;
    }
    return true;
}

}  // namespace

bool ReadTableLayout(const uint8_t* data, uint64_t size, TableKind kind,
                     const TableMaterial& material, TableLayout& layout, std::string& problem) {
    // Starts from an empty layout, so nothing from an earlier reading stays behind.
    layout = TableLayout{};
    layout.fileSize = size;
    FileReader file{data, size, 0, problem};
    if (!file.Has(5, "the header")) return false;
    if (ReadLittle32(data) != (kind == TableKind::Wdl ? WdlMagic : DtzMagic)) {
        return Fail(problem, kind == TableKind::Wdl ? "not a WDL table: wrong magic number"
                                                    : "not a DTZ table: wrong magic number");
    }
    uint8_t header = data[4];
    layout.hasPawns = material.count[0][0] + material.count[1][0] > 0;
    bool symmetric = material.key == material.mirroredKey;
    if (bool(header & HeaderPawns) != layout.hasPawns ||
        (kind == TableKind::Wdl && bool(header & HeaderSplit) == symmetric)) {
        return Fail(problem, "its header does not match its name");
    }
    // Only a WDL table of an asymmetric material has a stream for each side to move. With pawns
    // there are four streams a side, and ReadTable picks one by the lead pawn's file.
    layout.sides = kind == TableKind::Wdl && !symmetric ? 2 : 1;
    layout.files = layout.hasPawns ? 4 : 1;
    bool bothPawns = material.count[0][0] > 0 && material.count[1][0] > 0;
    file.at = 5;

    for (int f = 0; f < layout.files; ++f) {
        // For each file: a byte of group order, a second one if both sides have pawns, then a byte
        // for each piece. The low four bits belong to side 0 and the high four to side 1, so 0xe6
        // reads as 6 and 14.
        if (!file.Has(1 + bothPawns + uint64_t(material.pieces), "the piece lists")) return false;
        const uint8_t* p = data + file.at;
        for (int side = 0; side < layout.sides; ++side) {
            int shift = side ? 4 : 0;
            PieceGroups& groups = layout.streams[side][f].groups;
            groups.pieceCount = material.pieces;
            for (int i = 0; i < material.pieces; ++i) {
                groups.pieces[i] = uint8_t((p[1 + bothPawns + i] >> shift) & 15);
            }
            int order = (p[0] >> shift) & 15, order2 = bothPawns ? (p[1] >> shift) & 15 : 15;
            // SetPieceGroups comes second because CheckPieces fills in the lead and pawn fields of
            // the groups.
            if (!CheckPieces(groups, material, problem)) return false;
            if (!SetPieceGroups(groups, order, order2, f)) {
                return Fail(problem, "corrupt: its order of piece groups is impossible");
            }
        }
        file.at += 1 + bothPawns + uint64_t(material.pieces);
    }
    file.AlignTo(2);

    // From here each kind of data is stored for all streams before the next kind begins. No
    // offsets are stored in the file, so a section's place follows only from the sizes before it,
    // and the order of these passes is the format itself.
    for (int f = 0; f < layout.files; ++f) {
        for (int side = 0; side < layout.sides; ++side) {
            if (!ReadStreamSizes(file, layout.streams[side][f], kind)) return false;
        }
    }
    if (kind == TableKind::Dtz) {
        for (int f = 0; f < layout.files; ++f) {
            if (!ReadValueMaps(file, layout.streams[0][f])) return false;
        }
        file.AlignTo(2);
    }
    for (int f = 0; f < layout.files; ++f) {
        for (int side = 0; side < layout.sides; ++side) {
            ValueStream& stream = layout.streams[side][f];
            if (stream.flags & SingleValue) continue;
            stream.sparseIndex = file.at;
            if (!file.Skip(6 * stream.sparseIndexCount, "a sparse index")) return false;
        }
    }
    for (int f = 0; f < layout.files; ++f) {
        for (int side = 0; side < layout.sides; ++side) {
            ValueStream& stream = layout.streams[side][f];
            if (stream.flags & SingleValue) continue;
            stream.blockLengths = file.at;
            if (!file.Skip(2 * uint64_t(stream.blockLengthCount), "the block lengths"))
                return false;
        }
    }
    for (int f = 0; f < layout.files; ++f) {
        for (int side = 0; side < layout.sides; ++side) {
            ValueStream& stream = layout.streams[side][f];
            if (stream.flags & SingleValue) continue;
            file.AlignTo(64);
            stream.data = file.at;
            // Fewer than 2^32 blocks of at most 2^31 bytes stay below 2^63, so the product cannot
            // overflow.
            if (!file.Skip(uint64_t(stream.blocks) << stream.blockSizeBits, "the data blocks")) {
                return false;
            }
        }
    }
    // The file ends with a 16-byte checksum after its last block, padded to 64 bytes: any other
    // length is a file cut short or grown.
    file.AlignTo(64);
    if (file.at + ChecksumBytes != size) {
        char text[160];
        snprintf(text, sizeof text,
                 "its sizes do not add up: they make %llu bytes, the file has %llu",
                 (unsigned long long)(file.at + ChecksumBytes), (unsigned long long)size);
        problem = text;
        return false;
    }
    return true;
}

// Returns the value as stored, or -1 when the file's numbers lead outside its tables.
int StoredValue(const uint8_t* data, const ValueStream& stream, uint64_t index) {
    if (stream.flags & SingleValue) return stream.singleValue;
    // The sparse index names, for every span-th index (at the middle of each span), its block
    // and its place in it; the blocks' lengths lead from there to the one that holds index.
    uint64_t entry = index >> stream.spanBits;
    if (entry >= stream.sparseIndexCount) return -1;
    const uint8_t* sparse = data + stream.sparseIndex + 6 * entry;
    uint32_t block = ReadLittle32(sparse);
    uint64_t span = uint64_t(1) << stream.spanBits;
    // Distance from the place the entry names, which may be negative. With spans of 64, index 100
    // uses entry 1 and lies 36 - 32 = 4 values after it; index 70 lies 6 - 32 = -26, before it.
    int64_t offset =
        int64_t(ReadLittle16(sparse + 4)) + int64_t(index & (span - 1)) - int64_t(span >> 1);
    const uint8_t* lengths = data + stream.blockLengths;
    if (block >= stream.blockLengthCount) return -1;
    // Lengths are stored less one. From offset -3, stepping back into a block with stored length 9
    // gives -3 + 10 = 7, its eighth value.
    while (offset < 0) {
        if (block == 0) return -1;
        block -= 1;
        offset += ReadLittle16(lengths + 2 * size_t(block)) + 1;
    }
    while (offset > ReadLittle16(lengths + 2 * size_t(block))) {
        offset -= ReadLittle16(lengths + 2 * size_t(block)) + 1;
        if (++block >= stream.blockLengthCount) return -1;
    }
    // The extra lengths have no data blocks behind them.
    if (block >= stream.blocks) return -1;

    // The block's codes, read 32 bits at a time behind the 64 being decoded; past the block's
    // end only zeros come (only a file changed underneath gets there).
    const uint8_t* codes = data + stream.data + (uint64_t(block) << stream.blockSizeBits);
    const uint32_t blockBytes = uint32_t(1) << stream.blockSizeBits;
    // The first 8 bytes are already in code.
    uint32_t read = 8;
    uint64_t code = ReadBig64(codes);
    int codeBits = 64;
    const uint8_t* lowest = data + stream.lowestSymbol;
    const uint8_t* runs = stream.symbolRun.data();
    const int symbols = int(stream.symbolRun.size());
    int symbol;
    for (;;) {
        // Finds the code's length: the first base not above the bits. The longest length has base
        // 0, so the search ends there at the latest.
        int length = 0;
        while (code < stream.codeBase[length]) ++length;
        // The distance from the base, cut down to the code's own bits, counts up from the lowest
        // symbol of that length.
        symbol = int((code - stream.codeBase[length]) >> (64 - stream.minCodeLength - length)) +
                 ReadLittle16(lowest + 2 * length);
        if (symbol >= symbols) return -1;
        if (offset <= runs[symbol]) break;
        // Passes over a whole symbol without unfolding it. Each pass takes at least one off
        // offset, so the loop ends.
        offset -= runs[symbol] + 1;
        int bits = length + stream.minCodeLength;
        code <<= bits;
        codeBits -= bits;
        // Refills right behind the bits still left. After codes of 20 and 15 bits, 29 remain;
        // codeBits becomes 61 and the new word is shifted by 64 - 61 = 3.
        if (codeBits <= 32) {
            codeBits += 32;
            uint32_t word = read + 4 <= blockBytes ? ReadBig32(codes + read) : 0;
            read += 4;
            code |= uint64_t(word) << (64 - codeBits);
        }
    }
    // The symbol stands for a run of values: its halves, recursively, down to the value.
    const uint8_t* tree = data + stream.symbolTree;
    while (runs[symbol]) {
        int left = LeftHalf(tree + 3 * symbol);
        if (offset <= runs[left]) {
            symbol = left;
        } else {
            // The left half's values come first, so they are taken off before going right: with a
            // left run of 1, offset 2 becomes 0 in the right half. The symbol must change last, as
            // both lines read the old one.
            offset -= runs[left] + 1;
            symbol = RightHalf(tree + 3 * symbol);
        }
    }
    return LeftHalf(tree + 3 * symbol);
}

// Gives plies without a sign, or -1 for a value outside its map. DtzOf adds the sign, and 100 for
// a cursed win or blessed loss.
int DtzPlies(const uint8_t* data, const ValueStream& stream, int value, int wdl) {
    // Maps by outcome: win 0, loss 1, cursed win 2, blessed loss 3.
    static const int MapOfOutcome[5] = {1, 3, 0, 2, 0};
    if (stream.flags & ValuesMapped) {
        int map = MapOfOutcome[wdl + 2];
        if (value < 0 || uint32_t(value) >= stream.mapLength[map]) return -1;
        value = (stream.flags & WideMaps) ? ReadLittle16(data + stream.mapStart[map] + 2 * value)
                                          : data[stream.mapStart[map] + value];
    }
    // Cursed wins and blessed losses are stored in moves whatever the flags say; wins and losses
    // are unless their flag is set.
    bool inMoves = (wdl == 2 && !(stream.flags & WinsInPlies)) ||
                   (wdl == -2 && !(stream.flags & LossesInPlies)) || wdl == 1 || wdl == -1;
    // The stored number is one short of the distance: 7 means 8 plies, or 15 when it counts moves.
    return (inMoves ? 2 * value : value) + 1;
}
