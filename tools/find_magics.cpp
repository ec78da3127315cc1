// Finds the numbers of the folded magic index (FoldedMagicIndex) for every square, by a seeded
// trial search, and prints them as the tables of src/board/attacks.cpp. Build and run:
//   cmake --build build/64 --target find_magics && build/64/find_magics
#include <cstdio>

#include "board/attacks.h"

namespace {

uint64_t NextRandom(uint64_t& state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1DULL;
}

// A number that sends every subset of the mask to a slot of its own or to one holding the same
// attacks. Sparse candidates are tried until one does; used marks the slots of the current
// trial, so that nothing is cleared between trials.
uint64_t FindMagic(Square sq, Bitboard mask, int bits, Bitboard (*attacksOf)(Square, Bitboard),
                   uint64_t& state) {
    static Bitboard subsets[4096], attacks[4096], found[4096];
    static int used[4096];
    int count = 0;
    Bitboard subset = 0;
    do {  // every subset of the mask, the empty one first
        subsets[count] = subset;
        attacks[count++] = attacksOf(sq, subset);
        subset = (subset - mask) & mask;
    } while (subset);
    for (int& mark : used) mark = 0;
    for (int trial = 1;; ++trial) {
        uint64_t magic = NextRandom(state) & NextRandom(state) & NextRandom(state);
        bool fits = true;
        for (int i = 0; i < count && fits; ++i) {
            int index = FoldedMagicIndex(subsets[i], magic, bits);
            if (used[index] != trial) {
                used[index] = trial;
                found[index] = attacks[i];
            } else {
                fits = found[index] == attacks[i];
            }
        }
        if (fits) return magic;
    }
}

void PrintTable(const char* name, const Bitboard* mask, const int* bits,
                Bitboard (*attacksOf)(Square, Bitboard), uint64_t& state) {
    printf("const uint64_t %s[64] = {\n", name);
    for (Square sq = 0; sq < 64; ++sq) {
        printf("%s0x%016llXULL,", sq % 4 ? " " : "    ",
               (unsigned long long)FindMagic(sq, mask[sq], bits[sq], attacksOf, state));
        if (sq % 4 == 3) printf("\n");
    }
    printf("};\n");
}

}  // namespace

int main() {
    InitAttackTables();
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    PrintTable("FoldedBishopMagic", BishopMask, BishopIndexBits, BishopAttacks, state);
    PrintTable("FoldedRookMagic", RookMask, RookIndexBits, RookAttacks, state);
}
