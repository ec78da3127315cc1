/*
 * Turns text into numbers without failing: input with no digits gives 0, and integers too large
 * for their type stop at its limits. ReadInt and ReadLong share one template, while ReadFloat
 * copies an accepted spelling into a buffer and leaves the conversion to strtod. No state is kept
 * between calls.
 */
#include "board/numbers.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace {

// Reads an optionally signed decimal integer, saturating at [minimum, maximum].
template <typename Int>
Int ReadSaturating(const char* text) {
    while (isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');
    using Limits = std::numeric_limits<Int>;
    // Accumulate toward the sign so the most negative value is reachable without overflow.
    Int value = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
        Int digit = Int(*text - '0');
        if (negative) {
            // Dividing the limit tells beforehand whether value * 10 - digit would overflow. For
            // int32_t and digit 8 the bound is -214748364, so -2147483648 is still read; digit 9
            // moves it to -214748363 and the limit is returned.
            if (value < (Limits::min() + digit) / 10) return Limits::min();
            value = Int(value * 10 - digit);
        } else {
            if (value > (Limits::max() - digit) / 10) return Limits::max();
            value = Int(value * 10 + digit);
        }
    }
    return value;
}

}  // namespace

int32_t ReadInt(const char* text) {
    return ReadSaturating<int32_t>(text);
}
int64_t ReadLong(const char* text) {
    return ReadSaturating<int64_t>(text);
}

bool IsIntegerWord(const char* text) {
    if (*text == '+' || *text == '-') ++text;
    if (!isdigit(static_cast<unsigned char>(*text))) return false;
    while (isdigit(static_cast<unsigned char>(*text))) ++text;
    return *text == '\0' || *text == ' ';
}

double ReadFloat(const char* text) {
    while (isspace(static_cast<unsigned char>(*text))) ++text;
    // Copy only the accepted form (sign, digits, point, fraction, exponent) so that strtod
    // sees no hexadecimal, infinity or NaN spellings.
    char number[512];
    size_t n = 0;
    auto take = [&](bool ok) {
        // One byte stays free for the closing NUL, so copying stops at 511 characters.
        if (!ok || n + 1 >= sizeof number) return false;
        number[n++] = *text++;
        return true;
    };
    auto digits = [&]() {
        size_t count = 0;
        while (take(isdigit(static_cast<unsigned char>(*text)) != 0)) ++count;
        return count;
    };
    take(*text == '+' || *text == '-');
    size_t mantissaDigits = digits();
    if (take(*text == '.')) mantissaDigits += digits();
    if (mantissaDigits == 0) return 0.0;
    // An exponent mark counts only with a digit behind it, so 2e or 2e+ reads as 2.
    if ((*text == 'e' || *text == 'E') &&
        (isdigit(static_cast<unsigned char>(text[1])) ||
         ((text[1] == '+' || text[1] == '-') && isdigit(static_cast<unsigned char>(text[2]))))) {
        take(true);
        take(*text == '+' || *text == '-');
        digits();
    }
    number[n] = '\0';
    return strtod(number, nullptr);
}

int32_t TruncateToInt32(double value) {
    // NaN is the one value unequal to itself; it and values outside the range go first because
    // casting them to int32_t is undefined.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

int32_t SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
