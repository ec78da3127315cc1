// The tb command's lines, from the small tables of the test data.
#include "diagnostics/tablebasereport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "syzygy/tablebase.h"

namespace {

std::string printed;
void Collect(const char* text) {
    printed += text;
}
const TextSink CollectingSink{Collect, nullptr};

std::string Report(const char* fen) {
    Position pos;
    EXPECT_TRUE(SetFromFen(pos, fen));
    printed.clear();
    PrintTablebaseReport(pos, CollectingSink);
    return printed;
}

class TablebaseReport : public ::testing::Test {
   protected:
    void SetUp() override {
        InitTablebases((std::string(TALUN_TEST_DATA) + "/data/tables").c_str());
    }
    void TearDown() override { InitTablebases(""); }
};

// fathom: win, DTZ 15; Qf7 and Qf8 draw, every other move wins.
TEST_F(TablebaseReport, OutcomeDistanceAndEveryMove) {
    std::string report = Report("4k3/8/8/8/8/8/8/4KQ2 w - - 0 1");
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), "wdl win dtz 15\n");
    EXPECT_NE(report.find("move f1f7 draw\nmove f1f8 draw\n"), std::string::npos) << report;
    int moves = 0, wins = 0;
    for (size_t at = report.find("move "); at != std::string::npos;
         at = report.find("move ", at + 1)) {
        moves += 1;
        wins += report.compare(report.find(' ', at + 5) + 1, 4, "win\n") == 0;
    }
    EXPECT_EQ(moves, 20);
    EXPECT_EQ(wins, 18);
}

TEST_F(TablebaseReport, TheSideThatLoses) {
    EXPECT_EQ(Report("4k3/8/8/8/8/8/8/4KQ2 b - - 0 1"),
              "wdl loss dtz 18\nmove e8e7 loss\nmove e8d7 loss\nmove e8d8 loss\n");
}

TEST_F(TablebaseReport, MatedAndStalemated) {
    EXPECT_EQ(Report("4k3/4Q3/4K3/8/8/8/8/8 b - - 0 1"), "wdl loss dtz 0\n");
    EXPECT_EQ(Report("k7/8/1Q6/8/8/8/8/7K b - - 0 1"), "wdl draw dtz 0\n");
}

TEST_F(TablebaseReport, OneLineWhereTheTablesSayNothing) {
    EXPECT_EQ(Report("4k3/8/8/8/8/8/8/RR2K3 w - - 0 1"), "position not in the tablebases\n");
    EXPECT_EQ(Report("4k3/8/8/8/8/8/8/4K2R w K - 0 1"), "position not in the tablebases\n");
    InitTablebases("");
    EXPECT_EQ(Report("4k3/8/8/8/8/8/8/4KQ2 w - - 0 1"),
              "no tablebases: SyzygyPath names no folder with tables\n");
}

}  // namespace

namespace {

std::vector<std::string> SplitFields(const std::string& line, const std::string& separator) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + separator.size();
    }
}

// "name: a b c" with the words sorted, "name:" for none.
std::string Listed(const char* name, std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    std::string text = name;
    for (const std::string& word : words) text += " " + word;
    return text;
}

// The report in the fixture's terms: "WDL ; DTZ ; win: ... ; draw: ... ; loss: ..." (fathom
// lists a move to a cursed win, a draw or a blessed loss as drawing).
std::string ReportInFathomTerms(const std::string& report) {
    static const std::map<std::string, std::string> Words = {{"win", "Win"},
                                                             {"cursed-win", "CursedWin"},
                                                             {"draw", "Draw"},
                                                             {"blessed-loss", "BlessedLoss"},
                                                             {"loss", "Loss"}};
    std::vector<std::string> lists[3];
    std::string head;
    for (const std::string& line : SplitFields(report, "\n")) {
        std::vector<std::string> words = SplitFields(line, " ");
        if (words.size() == 4 && words[0] == "wdl") {
            head = Words.at(words[1]) + " ; " + words[3];
        } else if (words.size() == 3 && words[0] == "move") {
            lists[words[2] == "win" ? 0 : words[2] == "loss" ? 2 : 1].push_back(words[1]);
        } else if (!line.empty()) {
            return line;
        }
    }
    return head + " ; " + Listed("win:", lists[0]) + " ; " + Listed("draw:", lists[1]) + " ; " +
           Listed("loss:", lists[2]);
}

// fathom's answers on more than a thousand positions of every shared table (random ones, in
// check, mated, stalemated, en passant, cursed, at a late fifty-move counter): the report
// says the same, but of a mated side, which fathom calls won.
TEST(TablebaseReportFixture, EqualsFathomOnTheFixture) {
    const std::string tables = std::string(TALUN_TEST_DATA) + "/../../shared/syzygy";
    const std::string path = std::string(TALUN_TEST_DATA) + "/data/syzygy/fathom.txt";
    std::ifstream fixture(path);
    if (!fixture) GTEST_SKIP() << "no fathom fixture at " << path;
    if (InitTablebases(tables.c_str()).tables < 40) {
        GTEST_SKIP() << "the shared Syzygy tables are missing (looked in " << tables << ")";
    }
    int compared = 0;
    for (std::string line; std::getline(fixture, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = SplitFields(line, " ; ");
        ASSERT_EQ(fields.size(), 8u) << line;
        std::string expected = fields[1] + " ; " + fields[2];
        for (int list = 3; list < 6; ++list) expected += " ; " + fields[list];
        if ((" " + fields[7] + " ").find(" mate ") != std::string::npos) {
            expected = "Loss" + expected.substr(expected.find(" ; "));
        }
        EXPECT_EQ(ReportInFathomTerms(Report(fields[0].c_str())), expected) << fields[0];
        compared += 1;
    }
    EXPECT_GT(compared, 1000);
    InitTablebases("");
}

}  // namespace
