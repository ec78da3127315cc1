/*
 * Asks the processor, through CPUID leaf 1, whether PopCount may use the POPCNT instruction.
 */
#include "board/bitboard.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool hardwarePopCount = false;

void InitBitCounting() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax, ebx, ecx, edx;
    hardwarePopCount = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_POPCNT);
#endif
}
