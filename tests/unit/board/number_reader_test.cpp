/*
 * Checks the number readers on malformed and extreme text. Judging by the tables, the readers use
 * the leading part that parses, give 0 when there is none and stop at the limits of the type,
 * while the word test wants a sign and digits that end at a space or at the end of the text. The
 * tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "frontend/output.h"

TEST(NumberReaders, ReadIntIsLenientAndSaturates) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"12.9", 12},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {"7\r", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInt(c.text), c.value) << c.text;
    // 5000 digits are far beyond 64 bits, so a reader that accumulates without clamping would wrap
    // to some arbitrary value here.
    std::string huge(5000, '9');
    EXPECT_EQ(ReadInt(huge.c_str()), INT32_MAX);
    EXPECT_EQ(ReadInt(("-" + huge).c_str()), INT32_MIN);
}

TEST(NumberReaders, ReadLongSaturatesAt64Bits) {
    EXPECT_EQ(ReadLong("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ReadLong("9223372036854775808"), INT64_MAX);
    EXPECT_EQ(ReadLong("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ReadLong("5000000000"), 5000000000LL);
}

TEST(NumberReaders, IntegerWordsAreASignAndDigitsAlone) {
    struct Case {
        const char* text;
        bool integer;
    } cases[] = {
        {"42", true},
        {"-17", true},
        {"+8", true},
        {"0 more words", true},
        {"99999999999999999999", true},
        {"", false},
        {"-", false},
        {"abc", false},
        {"12abc", false},
        {"0.5", false},
        {" 7", false},
        {"1e3", false},
        {"--1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsIntegerWord(c.text), c.integer) << c.text;
}

TEST(NumberReaders, ReadFloatAcceptsOnlyPlainDecimalForms) {
    EXPECT_DOUBLE_EQ(ReadFloat("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(ReadFloat(" -0.25s"), -0.25);
    EXPECT_DOUBLE_EQ(ReadFloat("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(ReadFloat("1e"), 1.0);
    EXPECT_DOUBLE_EQ(ReadFloat(".5"), 0.5);
    // strtod accepts all three of the next texts and would read 0x10 as 16, so they tell this
    // reader apart from a bare call to it.
    EXPECT_DOUBLE_EQ(ReadFloat("inf"), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloat("nan"), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloat("0x10"), 0.0);
    EXPECT_DOUBLE_EQ(ReadFloat("abc"), 0.0);
    std::string huge(5000, '9');
    // The bound leaves open whether the overflow gives infinity or a large finite value.
    EXPECT_GT(ReadFloat(huge.c_str()), 1e300);
}

TEST(NumberReaders, TruncateToInt32Saturates) {
    EXPECT_EQ(TruncateToInt32(2500.9), 2500);
    EXPECT_EQ(TruncateToInt32(-2.7), -2);
    EXPECT_EQ(TruncateToInt32(1e300), INT32_MAX);
    EXPECT_EQ(TruncateToInt32(-1e300), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::infinity()), INT32_MAX);
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these
    // results need explicit handling.
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}
