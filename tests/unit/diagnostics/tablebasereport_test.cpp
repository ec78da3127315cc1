// The tb command's lines, from the small tables of the test data.
#include "diagnostics/tablebasereport.h"

#include <gtest/gtest.h>

#include <string>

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
