/*
 * Checks on literal lines how a command's first word is matched against a keyword and how the
 * later words of a line are found.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/textfile.h"
#include "frontend/words.h"

TEST(MatchesCommand, FirstWordMustBeAPrefixOfAtLeastTheMinimum) {
    struct Case {
        const char* line;
        const char* keyword;
        int minLength;
        bool matches;
    } cases[] = {
        {"board", "board", 1, true},     {"b", "board", 1, true},
        {"bo", "board", 1, true},        {"boardx", "board", 1, false},  // longer than the keyword
        {"boo", "book", 4, false},                                       // shorter than the minimum
        {"book", "book", 4, true},       {"book add x.pgn", "book", 4, true},
        {"uc", "uci", 3, false},         {"uci", "uci", 3, true},
        {"u", "undo", 1, true},          {"und", "undo", 1, true},
        {"unda", "undo", 1, false},      {"Board", "board", 1, false},   // case-sensitive
        {"", "board", 1, false},         {" board", "board", 1, false},  // the first word is empty
        {"board\r", "board", 1, false},   // the carriage return belongs to the word
        {"board\tx", "board", 1, false},  // only a space ends the word
        {"ex", "exit", 2, true},         {"e", "exit", 2, false},
        {"exit now", "exit", 2, true},   {"ping 7", "ping", 4, true},
        {"pin", "ping", 4, false},       {"quit", "quit", 1, true},
    };
    for (const Case& c : cases) {
        // The line is quoted in the message so that an empty one or a leading space can be seen.
        EXPECT_EQ(MatchesCommand(c.line, c.keyword, c.minLength), c.matches)
            << "'" << c.line << "' vs " << c.keyword << " " << c.minLength;
    }
}

TEST(FindWord, WordsFollowRunsOfSpaces) {
    const char* line = "perft  5 x";
    // Compared as pointers: word 0 is the line itself, not a copy.
    EXPECT_EQ(FindWord(line, 0), line);
    // The result starts at the word but runs on to the end of the line, so word 1 still carries
    // the "x" behind it.
    EXPECT_STREQ(FindWord(line, 1), "5 x");
    EXPECT_STREQ(FindWord(line, 2), "x");
    EXPECT_EQ(FindWord(line, 3), nullptr);
    EXPECT_EQ(FindWord("perft", 1), nullptr);
    // Trailing spaces begin no further word, so the result is null just as without them.
    EXPECT_EQ(FindWord("perft   ", 1), nullptr);
    EXPECT_STREQ(FindWord("limit 40 5 3", 3), "3");
    // Word 0 exists even in an empty line, as an empty string rather than null.
    EXPECT_STREQ(FindWord("", 0), "");
}
