#include "board/attacks.h"

#include <cstdlib>

#include "board/bitboard.h"

Bitboard KnightAttacks[64];
Bitboard KingAttacks[64];
Bitboard PawnAttacks[64][2];
Bitboard BishopRays[64];
Bitboard RookRays[64];
Bitboard Between[64][64];
Bitboard PassedPawnSquare[64][2];

Bitboard BishopMask[64], RookMask[64];
int BishopIndexBits[64], RookIndexBits[64];
int BishopOffset[64], RookOffset[64];
Bitboard* BishopAttackTable = nullptr;
Bitboard* RookAttackTable = nullptr;

// clang-format off
const uint64_t BishopMagic[64] = {
    0x0040080100420440ULL, 0x0000201401060400ULL, 0x0000802004900180ULL, 0x0200000022024400ULL,
    0x0000000400411091ULL, 0x1008002100411000ULL, 0x0002104202100200ULL, 0x0000240100D01000ULL,
    0x0060114202014100ULL, 0x0406080204040088ULL, 0x2400420224210208ULL, 0x000000084B040100ULL,
    0x20400000A0880000ULL, 0x40040E0201110840ULL, 0x4004440088080000ULL, 0x0201421010080000ULL,
    0x6822040510200209ULL, 0x909009050310A400ULL, 0x1201012502000104ULL, 0x2020400091001601ULL,
    0x8200004202022020ULL, 0x0021004030080200ULL, 0x1091108821000C00ULL, 0x100C50281C811803ULL,
    0x0082008A0291220BULL, 0x400C014400804400ULL, 0x0584010200004800ULL, 0x800A200200010084ULL,
    0x1800020080580280ULL, 0x2000A80100480A00ULL, 0x2041041000821000ULL, 0x9222182280442002ULL,
    0x0022020200210300ULL, 0x0000810004016800ULL, 0x240200300A011000ULL, 0x0882002012008140ULL,
    0x1282802028020120ULL, 0x0800404008028500ULL, 0x0001040008101400ULL, 0x1002400808088800ULL,
    0x08310004A0880404ULL, 0x1000980100882000ULL, 0x004700008080C000ULL, 0x0430800401A02000ULL,
    0x0005201404018080ULL, 0x0008009003802018ULL, 0x0010800822008420ULL, 0x10218210200208C2ULL,
    0x0021060611038802ULL, 0x0140042202102400ULL, 0x0000420202200001ULL, 0x0001020210200040ULL,
    0x8100211041080000ULL, 0x4000224081020002ULL, 0x2001A00411420220ULL, 0x0081A10461260400ULL,
    0x0805004210040201ULL, 0x0001011042210010ULL, 0x9102081208005000ULL, 0x028404E080700000ULL,
    0x0048085101504000ULL, 0x0004410A1A000080ULL, 0x0C44090214010042ULL, 0x000890030800A080ULL,
};
const uint64_t RookMagic[64] = {
    0x0000010824004082ULL, 0x0001004200008C01ULL, 0x0401008400020801ULL, 0x0082001020040802ULL,
    0x0000040861001001ULL, 0x0000084100600011ULL, 0x0001001040820022ULL, 0x00008000C1001021ULL,
    0x0000140893004200ULL, 0x1319082201504400ULL, 0x00008072001C0080ULL, 0x5C00808400080080ULL,
    0x1804580480100080ULL, 0x0000300020068480ULL, 0x1000210040820200ULL, 0x2021042548800100ULL,
    0x6801008043020024ULL, 0x8027080102040030ULL, 0x1102000810120004ULL, 0x0022002A100A0022ULL,
    0x2108001000808028ULL, 0x002C200011010040ULL, 0x2010005420004008ULL, 0x0002010180420020ULL,
    0x010040C102002084ULL, 0x0000500284006801ULL, 0x6000020080800400ULL, 0x0000802C00800801ULL,
    0x0042803000801800ULL, 0x0028401101002000ULL, 0x00B5004009002088ULL, 0x0000400060800080ULL,
    0x0800800480006100ULL, 0x0021300C00016288ULL, 0x0010140080120080ULL, 0x4424240080280080ULL,
    0x02028901003000E0ULL, 0x8000A00080801000ULL, 0x6006050200408124ULL, 0x0900400880042280ULL,
    0x8504020021410484ULL, 0x000044000802304DULL, 0x00010100080C0002ULL, 0x0400110008010500ULL,
    0x22220A0021405200ULL, 0x4020110040200300ULL, 0x2040008048200084ULL, 0x00A8808004400221ULL,
    0x1001000100284882ULL, 0x3202000804210200ULL, 0x4006001450080200ULL, 0x8808800800822400ULL,
    0x0009000901205000ULL, 0x0002002080401201ULL, 0x0012401000200040ULL, 0x0082800098204000ULL,
    0x0E80010000406C80ULL, 0x2880220000800100ULL, 0x5200060004081001ULL, 0x8900101608010004ULL,
    0x0100282100100024ULL, 0x1200084122008013ULL, 0x8040004020001000ULL, 0x1100108000402100ULL,
};
// clang-format on

namespace {

struct Step {
    int rows, files;
};
constexpr Step BishopSteps[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr Step RookSteps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Step KnightSteps[8] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                 {1, -2},  {1, 2},  {2, -1},  {2, 1}};
constexpr Step KingSteps[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                               {0, 1},   {1, -1}, {1, 0},  {1, 1}};

bool OnBoard(int row, int file) {
    return row >= 0 && row < 8 && file >= 0 && file < 8;
}

Bitboard StepTargets(Square sq, const Step* steps, int count) {
    Bitboard targets = 0;
    for (int i = 0; i < count; ++i) {
        int row = RowOf(sq) + steps[i].rows, file = FileOf(sq) + steps[i].files;
        if (OnBoard(row, file)) targets |= SquareBit(row * 8 + file);
    }
    return targets;
}

// Walks each line from sq up to and including the first occupied square. With edgeless set,
// the last square of each line is left out (the relevant-occupancy mask).
Bitboard SlideTargets(Square sq, const Step* steps, Bitboard occupancy, bool edgeless) {
    Bitboard targets = 0;
    for (int i = 0; i < 4; ++i) {
        int row = RowOf(sq) + steps[i].rows, file = FileOf(sq) + steps[i].files;
        while (OnBoard(row, file)) {
            bool last = !OnBoard(row + steps[i].rows, file + steps[i].files);
            if (edgeless && last) break;
            Bitboard bit = SquareBit(row * 8 + file);
            targets |= bit;
            if (occupancy & bit) break;
            row += steps[i].rows;
            file += steps[i].files;
        }
    }
    return targets;
}

void InitMagics(const Step* steps, Bitboard* mask, int* indexBits, int* offset,
                const uint64_t* magic, Bitboard*& table) {
    int total = 0;
    for (Square sq = 0; sq < 64; ++sq) {
        mask[sq] = SlideTargets(sq, steps, 0, true);
        indexBits[sq] = PopCount(mask[sq]);
        offset[sq] = total;
        total += 1 << indexBits[sq];
    }
    table = new Bitboard[size_t(total)];
    for (Square sq = 0; sq < 64; ++sq) {
        Square listed[12];
        int n = 0;
        for (Bitboard bits = mask[sq]; bits;) listed[n++] = PopLowestSquare(bits);
        for (int v = 0; v < (1 << n); ++v) {
            Bitboard subset = 0;
            for (int j = 0; j < n; ++j) {
                if (v & (1 << j)) subset |= SquareBit(listed[j]);
            }
            table[offset[sq] + int((subset * magic[sq]) >> (64 - n))] =
                SlideTargets(sq, steps, subset, false);
        }
    }
}

}  // namespace

void InitAttackTables() {
    InitBitCounting();
    for (Square sq = 0; sq < 64; ++sq) {
        KnightAttacks[sq] = StepTargets(sq, KnightSteps, 8);
        KingAttacks[sq] = StepTargets(sq, KingSteps, 8);
        const Step whiteCaptures[2] = {{-1, -1}, {-1, 1}};
        const Step blackCaptures[2] = {{1, -1}, {1, 1}};
        PawnAttacks[sq][White] = StepTargets(sq, whiteCaptures, 2);
        PawnAttacks[sq][Black] = StepTargets(sq, blackCaptures, 2);
        BishopRays[sq] = SlideTargets(sq, BishopSteps, 0, false);
        RookRays[sq] = SlideTargets(sq, RookSteps, 0, false);

        int row = RowOf(sq), file = FileOf(sq);
        PassedPawnSquare[sq][White] = PassedPawnSquare[sq][Black] = 0;
        for (Square t = 0; t < 64; ++t) {
            int fileDistance = abs(FileOf(t) - file);
            if (RowOf(t) <= row && fileDistance <= row) PassedPawnSquare[sq][White] |= SquareBit(t);
            if (RowOf(t) >= row && fileDistance <= 7 - row) {
                PassedPawnSquare[sq][Black] |= SquareBit(t);
            }
        }
    }
    for (Square a = 0; a < 64; ++a) {
        for (Square b = 0; b < 64; ++b) {
            Between[a][b] = 0;
            int rows = RowOf(b) - RowOf(a), files = FileOf(b) - FileOf(a);
            if (a == b || (rows != 0 && files != 0 && abs(rows) != abs(files))) continue;
            int rowStep = (rows > 0) - (rows < 0), fileStep = (files > 0) - (files < 0);
            for (Square s = a + rowStep * 8 + fileStep; s != b; s += rowStep * 8 + fileStep) {
                Between[a][b] |= SquareBit(s);
            }
        }
    }
    InitMagics(BishopSteps, BishopMask, BishopIndexBits, BishopOffset, BishopMagic,
               BishopAttackTable);
    InitMagics(RookSteps, RookMask, RookIndexBits, RookOffset, RookMagic, RookAttackTable);
}

bool IsAttacked(const Position& pos, Square sq, int byColour) {
    const Bitboard* pieces = pos.pieceBits;
    if (PawnAttacks[sq][byColour ^ 1] & pieces[Pawn | byColour]) return true;
    if (KnightAttacks[sq] & pieces[Knight | byColour]) return true;
    if (KingAttacks[sq] & pieces[King | byColour]) return true;
    Bitboard occupied = Occupied(pos);
    Bitboard queens = pieces[Queen | byColour];
    for (Bitboard sliders = BishopRays[sq] & (pieces[Bishop | byColour] | queens); sliders;) {
        if (!(Between[PopLowestSquare(sliders)][sq] & occupied)) return true;
    }
    for (Bitboard sliders = RookRays[sq] & (pieces[Rook | byColour] | queens); sliders;) {
        if (!(Between[PopLowestSquare(sliders)][sq] & occupied)) return true;
    }
    return false;
}
