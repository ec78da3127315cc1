#include "board/zobrist.h"

uint64_t PieceKeys[64][14];
uint32_t PawnKeys[64][14];
uint64_t SideKey;
uint64_t CastlingFileKeys[4][8];
uint32_t randomState;

uint32_t NextRandom32() {
    randomState = randomState * 1664525u + 1013904223u;
    return randomState;
}

uint64_t NextRandom64() {
    // Five draws; the first is shifted out entirely but must still be consumed.
    uint64_t value = NextRandom32();
    for (int i = 0; i < 4; ++i) value = (value << 16) ^ NextRandom32();
    return value;
}

void InitZobrist() {
    randomState = 42;
    for (int sq = 0; sq < 64; ++sq) {
        for (int code = 0; code < 14; ++code) {
            PieceKeys[sq][code] = NextRandom64();
            PawnKeys[sq][code] = (code == WhitePawn || code == BlackPawn) ? NextRandom32() : 0;
        }
    }
    SideKey = NextRandom64();
    // Drawn last, so that every earlier key stays what it was.
    for (int right = 0; right < 4; ++right) {
        int cornerFile = CornerFile(right % 2 == 0);
        for (int file = 0; file < 8; ++file) {
            uint64_t key = NextRandom64();
            CastlingFileKeys[right][file] = file == cornerFile ? 0 : key;
        }
    }
}
