// The shipped data/book.txt: every word of every line is a legal move written in SAN.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "book/book.h"
#include "book_support.h"
#include "frontend/output.h"

using namespace booktest;

namespace {

const std::string BookTxt = std::string(TALUN_TEST_DATA) + "/../data/book.txt";

// The move's SAN, or the SAN with a check or mate sign.
bool IsSanOf(const std::string& word, Move m, Position& pos) {
    // SAN depends on the position before the move, so the caller must ask before it plays the
    // move. The sign is compared loosely: "Bb4" and "Bb4+" both pass when MoveToSan gives "Bb4".
    char san[SanBufferSize];
    std::string text = MoveToSan(m, pos, san);
    return word == text || word == text + "+" || word == text + "#";
}

TEST(ShippedBook, EveryWordIsALegalMoveInSan) {
    std::ifstream in(BookTxt);
    ASSERT_TRUE(in) << BookTxt;
    std::set<std::string> seen;
    int lineNumber = 0;
    static Position pos;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        SCOPED_TRACE("line " + std::to_string(lineNumber) + ": " + line);
        // Each line must fit one 255-character piece of the loader, newline included.
        EXPECT_LE(line.size(), 254u);
        std::vector<std::string> words = Words(line);
        EXPECT_GE(words.size(), 8u);
        EXPECT_LE(words.size(), 16u);
        EXPECT_TRUE(seen.insert(line).second) << "repeated line";
        // Book lines are independent games, so each restarts here.
        SetStartPosition(pos);
        for (const std::string& word : words) {
            Move m = ParseMove(word.c_str(), pos);
            // This and the MakeMove check end the whole test instead of noting a failure, because
            // the following words would be read from the wrong position.
            ASSERT_NE(m, 0u) << "not a move: " << word;
            EXPECT_TRUE(IsSanOf(word, m, pos)) << "not SAN: " << word;
            ASSERT_TRUE(MakeMove(pos, m)) << "illegal: " << word;
        }
    }
    EXPECT_GE(lineNumber, 300);
}

TEST(ShippedBook, LoadsAndOffersTheMainFirstMoves) {
    ScratchDir dir;
    WriteFile(dir.File("book.txt"), ReadFile(BookTxt));
    InDirectory inDir(dir.Path());
    // With no other directories given, the scratch directory's copy is the one that can be loaded.
    std::string output = CapturedOutput([] { LoadBook({}, consoleSink); });
    // The two messages are 20 characters each, newline included. What follows them depends on the
    // size of the book and is left unchecked.
    EXPECT_EQ(output.substr(0, 40), "can't open book.bin\nreading book.txt...\n");
    Position start;
    SetStartPosition(start);
    std::string text;
    EXPECT_NE(ProbeBook(start, text), 0u);
    // The space after each move is the one before its share, as in "e4 75%".
    for (const char* move : {"e4 ", "d4 ", "c4 ", "Nf3 "})
        EXPECT_NE(text.find(move), std::string::npos) << text;
}

}  // namespace
