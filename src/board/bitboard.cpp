#include "board/bitboard.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// Indexed by the folded multiply of LowestSquare; holds the square of the lowest set bit.
const int BitScanTable[64] = {
    0,  33, 60, 31, 4,  49, 52, 30, 3,  39, 13, 54, 8,  44, 42, 29, 2,  34, 61, 10, 12, 40,
    22, 45, 7,  35, 62, 20, 17, 36, 63, 28, 1,  32, 5,  59, 58, 14, 9,  57, 48, 11, 51, 23,
    56, 21, 18, 47, 38, 6,  15, 50, 53, 24, 55, 19, 43, 16, 25, 41, 46, 26, 27, 37,
};

bool hardwarePopCount = false;

void InitBitCounting() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax, ebx, ecx, edx;
    hardwarePopCount = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_POPCNT);
#endif
}
