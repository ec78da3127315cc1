/*
 * Checks the text file helpers on line ends, NUL bytes and paths that are not regular files. The
 * two line-end functions run over one table and must agree on it; the reader is driven through a
 * temporary file.
 */
#include "board/textfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

TEST(TextFiles, LineEndsAreANewlineAndTheCarriageReturnsBeforeIt) {
    struct Case {
        std::string text, kept;
    } cases[] = {
        {"uci\n", "uci"},   {"uci\r\n", "uci"},   {"stop\r", "stop"}, {"quit", "quit"},
        {"a\r\r\n", "a"},   {"\r\n", ""},         {"\n", ""},         {"", ""},
        {"a\rb\n", "a\rb"}, {"two\n\n", "two\n"},
    };
    for (const Case& c : cases) {
        // StripLineEnd edits its argument in place, so it gets a copy and the table row stays
        // intact for the second check.
        std::string text = c.text;
        StripLineEnd(text.data());
        EXPECT_STREQ(text.c_str(), c.kept.c_str()) << c.text;
        EXPECT_EQ(LengthWithoutLineEnd(c.text.data(), c.text.size()), c.kept.size()) << c.text;
    }
}

TEST(TextFiles, WholeLinesWithoutTheirEndsAndNulBytesAsSpaces) {
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    // The explicit length 4 keeps the NUL, where a plain literal would stop after "a".
    std::string bytes = std::string(10000, 'x') + "\r\n" + std::string("a\0b\n", 4) + "\n\r\nlast";
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
    std::vector<std::string> lines;
    for (std::string line; ReadTextLine(file, line);) lines.push_back(line);
    fclose(file);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(10000, 'x'), "a b", "", "", "last"}));
}

TEST(TextFiles, ADirectoryDoesNotOpenAsAFile) {
    errno = 0;
    // On Linux fopen itself opens a directory for reading, so this refusal has to come from
    // OpenFile.
    EXPECT_EQ(OpenFile("/tmp", "r"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(OpenFile("/nonexistent/file", "r"), nullptr);
    FILE* file = OpenFile("/dev/null", "r");
    EXPECT_NE(file, nullptr);
    if (file) fclose(file);
}
