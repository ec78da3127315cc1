// The lenient number readers every text input uses.
#pragma once

#include <cstdint>

// Leading spaces skipped, optional sign, digits up to the first other character; no digits
// read as 0. Values beyond the type's range saturate at its limits.
int32_t ReadInt(const char* text);
// Whether the word at text (up to a space or the end) is an optionally signed decimal
// integer and nothing else.
bool IsIntegerWord(const char* text);
int64_t ReadLong(const char* text);
double ReadFloat(const char* text);
// A double converted by truncation toward zero, saturating at the int32 range (NaN gives 0).
int32_t TruncateToInt32(double value);
// An int64 held in the int32 range.
int32_t SaturateToInt32(int64_t value);
