/*
 * Builds the attack tables and answers whether a square is attacked. InitAttackTables has to run
 * before anything reads the tables. Walks over the board fill them: plain sets for steppers and
 * empty-board lines, and for bishops and rooks one set per arrangement of blockers that matters,
 * which the header's lookups find by a magic index into one shared array per piece. IsAttacked
 * uses only the plain sets with the position's piece sets. Squares run from 0 at a8 to 63 at h1,
 * square 0 in the highest bit.
 */
#include "board/attacks.h"

#include <cstdlib>

#include "board/bitboard.h"

Bitboard KnightAttacks[64];
Bitboard KingAttacks[64];
Bitboard PawnAttacks[64][2];
// Reach on an empty board: a filter that says a slider is on the line, not that the line is open.
Bitboard BishopRays[64];
Bitboard RookRays[64];
// Squares strictly between two squares on a shared row, file or diagonal. Neighbours and unaligned
// pairs both give an empty set, so a reader must know the squares are aligned before taking empty
// to mean open.
Bitboard Between[64][64];
Bitboard PassedPawnSquare[64][2];

// The mask selects the blockers that matter to a square, the bit count gives the size of its slice
// (1 << bits), and the offset says where that slice starts in the shared array.
Bitboard BishopMask[64], RookMask[64];
int BishopIndexBits[64], RookIndexBits[64];
int BishopOffset[64], RookOffset[64];
// Null until InitMagics allocates the arrays; the lookups read them without a test.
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
// For the folded index of 32-bit registers, as tools/find_magics.cpp prints them.
const uint64_t FoldedBishopMagic[64] = {
    0x104500D100201210ULL, 0x4108020240101004ULL, 0x0610030010854830ULL, 0x1042120114002000ULL,
    0x014212006012308CULL, 0x04020640011C0003ULL, 0x08020A0800000925ULL, 0x1144201040009108ULL,
    0x1200200000083201ULL, 0x0406C200A3610404ULL, 0x4218800000201590ULL, 0x083A00000C008843ULL,
    0x0A02100000010107ULL, 0x0A4200000014002AULL, 0x8802800008020086ULL, 0x209000018002050DULL,
    0x1023018004820404ULL, 0x1AA0804440083111ULL, 0xA0912500024004A4ULL, 0x5040042000044801ULL,
    0x0402282330A18214ULL, 0x9100020000020A12ULL, 0x500268000000410CULL, 0x14000802C2041082ULL,
    0x004200A100020461ULL, 0x0304440080050101ULL, 0x301841401A1021A2ULL, 0x50601020080A0404ULL,
    0x0040848000200208ULL, 0x0288808000401410ULL, 0x0082500081648A08ULL, 0x080D209000059050ULL,
    0x0288CC000100A200ULL, 0x0120900400C10702ULL, 0x1101008002140214ULL, 0x04214000920C2012ULL,
    0x4020202108081880ULL, 0x0490A10143288820ULL, 0x2101090012080800ULL, 0xD186020500501020ULL,
    0x010471000100C002ULL, 0x080104002003400AULL, 0x4801842010805222ULL, 0x06104C0302804A0CULL,
    0x0408080108012012ULL, 0x0033206000100808ULL, 0x0208A2020020180CULL, 0x021001401022041CULL,
    0x095048900000002AULL, 0x01084010204425C4ULL, 0x07404001000040B8ULL, 0x1020008201122A0AULL,
    0x00800C4010040C04ULL, 0x18C1001208401021ULL, 0x0104410400008205ULL, 0x131105000000A048ULL,
    0x4220029000023A0AULL, 0x0406A04002010829ULL, 0x0801000081029210ULL, 0x00010240200C1028ULL,
    0x0204400000140506ULL, 0x06010C1800284081ULL, 0x1041038090041002ULL, 0x8463016404182002ULL,
};
// Each half of a number multiplies the matching half of the occupancy, so these numbers work only
// with the folded index and the other sets only with the 64-bit product.
const uint64_t FoldedRookMagic[64] = {
    0x0800924100000023ULL, 0x4000914500A10002ULL, 0x0804000B80008241ULL, 0x4100900502042228ULL,
    0x0100682148081510ULL, 0x0104401100122A20ULL, 0x8100801104027040ULL, 0x2080A01210004102ULL,
    0x008003800004A041ULL, 0x2100010000201442ULL, 0x0E00808010248402ULL, 0x200580800041480CULL,
    0x040040400000120CULL, 0x0100108040202490ULL, 0xC204820100010040ULL, 0x402100100012C008ULL,
    0xA084010204001801ULL, 0xA001000400014002ULL, 0xC6002020D0A400D3ULL, 0x2080800840192004ULL,
    0x0049002048101001ULL, 0x2000801804008030ULL, 0x0060200011400C10ULL, 0x2000808004104082ULL,
    0x00400040400005A3ULL, 0xA200240920421A02ULL, 0x0200259000004902ULL, 0x8104000400010008ULL,
    0x0880801082040810ULL, 0x8020208610283044ULL, 0x0010200040408904ULL, 0x0840508001002004ULL,
    0xA1044484C800111AULL, 0x6202000424000501ULL, 0x0104040001000609ULL, 0x0408010080000615ULL,
    0x30222850000A0042ULL, 0x2000410004002011ULL, 0x0100C00011032047ULL, 0x10204D001000800BULL,
    0x1453080200423401ULL, 0x0804D200000B0101ULL, 0x08045204A0000204ULL, 0x0040800402220808ULL,
    0x5002814412060808ULL, 0x0884111040600410ULL, 0x0400400024181810ULL, 0x0088020003400410ULL,
    0xA080640260010101ULL, 0x8001008054008002ULL, 0x2432000200804041ULL, 0x14123400040C1008ULL,
    0x0492100008008088ULL, 0x0020801014A40403ULL, 0x0025008404008040ULL, 0x0110400000010080ULL,
    0x0024448000800021ULL, 0x008A020000804081ULL, 0x0040114400400204ULL, 0x0804000840400342ULL,
    0x0402100000808048ULL, 0xA108610011001420ULL, 0x1010400044401820ULL, 0x2005010204020040ULL,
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
        // Row and file are kept apart because a plain square offset would wrap round the edge:
        // from square 24 (row 3, file 0) the knight step {-1, -2} would give 14, a valid square on
        // the far side, while file -2 is rejected.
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
            // An occupied edge square can't shorten the line, which ends there anyway. Leaving it
            // out keeps the mask small: a rook on square 0 needs 12 squares (1 to 6, and 8 to 48
            // in eights) instead of 14.
            if (edgeless && last) break;
            Bitboard bit = SquareBit(row * 8 + file);
            targets |= bit;
            // The test follows the addition, so a blocker of either colour is itself a target;
            // move generation removes the mover's own pieces afterwards.
            if (occupancy & bit) break;
            row += steps[i].rows;
            file += steps[i].files;
        }
    }
    return targets;
}

// Takes two passes because the array's size is known only once all masks are counted. table is a
// reference so that the caller's pointer receives the array.
void InitMagics(const Step* steps, Bitboard* mask, int* indexBits, int* offset,
                const uint64_t* magic, Bitboard*& table) {
    int total = 0;
    for (Square sq = 0; sq < 64; ++sq) {
        mask[sq] = SlideTargets(sq, steps, 0, true);
        indexBits[sq] = PopCount(mask[sq]);
        // Slices lie end to end. For bishops, square 0 has 6 mask bits and takes slots 0 to 63;
        // square 1 has 5, so it starts at 64 and square 2 at 96.
        offset[sq] = total;
        total += 1 << indexBits[sq];
    }
    table = new Bitboard[size_t(total)];
    for (Square sq = 0; sq < 64; ++sq) {
        // The largest mask, a rook's in a corner, has twelve squares.
        Square listed[12];
        int n = 0;
        for (Bitboard bits = mask[sq]; bits;) listed[n++] = PopLowestSquare(bits);
        // Each bit of v stands for one listed square, so the count visits every subset once: v = 5
        // puts blockers on listed[0] and listed[2].
        for (int v = 0; v < (1 << n); ++v) {
            Bitboard subset = 0;
            for (int j = 0; j < n; ++j) {
                if (v & (1 << j)) subset |= SquareBit(listed[j]);
            }
            // The index must come from the same function the lookups use. Subsets may share a slot
            // only if their targets are equal, since a later one overwrites an earlier one without
            // a check.
            table[offset[sq] + MagicIndex(subset, magic[sq], n)] =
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
        // White pawns advance towards row 0, so they capture onto lower rows. A pawn on its last
        // row gets an empty set.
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
            // White's row number is also the number of single steps left to row 0. From a6 (row 2,
            // file 0) the set covers rows 0 to 2 on files 0 to 2, nine squares.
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
            // Only aligned pairs may go on: the walk below ends by landing exactly on b and would
            // otherwise step past it. From 0 to 27 the stride is 9, which collects 9 and 18.
            if (a == b || (rows != 0 && files != 0 && abs(rows) != abs(files))) continue;
            int rowStep = (rows > 0) - (rows < 0), fileStep = (files > 0) - (files < 0);
            for (Square s = a + rowStep * 8 + fileStep; s != b; s += rowStep * 8 + fileStep) {
                Between[a][b] |= SquareBit(s);
            }
        }
    }
    InitMagics(BishopSteps, BishopMask, BishopIndexBits, BishopOffset, BishopMagicInUse,
               BishopAttackTable);
    InitMagics(RookSteps, RookMask, RookIndexBits, RookOffset, RookMagicInUse, RookAttackTable);
}

// Looks outwards from sq, and builds the occupancy only when the pawn, knight and king tests fail.
// sq may be empty or hold a piece of either colour, as Between leaves out both ends.
bool IsAttacked(const Position& pos, Square sq, int byColour) {
    const Bitboard* pieces = pos.pieceBits;
    // A pawn attacks sq from the squares where a pawn of the other colour standing on sq would
    // capture: White attacks e4 from d3 and f3, a black pawn's captures from e4.
    if (PawnAttacks[sq][byColour ^ 1] & pieces[Pawn | byColour]) return true;
    if (KnightAttacks[sq] & pieces[Knight | byColour]) return true;
    if (KingAttacks[sq] & pieces[King | byColour]) return true;
    Bitboard occupied = Occupied(pos);
    Bitboard queens = pieces[Queen | byColour];
    // Queens take part in both slider loops. A blocked slider doesn't end the search, since
    // another may have an open line.
    for (Bitboard sliders = BishopRays[sq] & (pieces[Bishop | byColour] | queens); sliders;) {
        if (!(Between[PopLowestSquare(sliders)][sq] & occupied)) return true;
    }
    for (Bitboard sliders = RookRays[sq] & (pieces[Rook | byColour] | queens); sliders;) {
        if (!(Between[PopLowestSquare(sliders)][sq] & occupied)) return true;
    }
    return false;
}
