#include "frontend/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/position.h"
#include "config_file.h"
#include "frontend/commandloop.h"
#include "frontend/timecontrol.h"
#include "search/searchstate.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

// Every setting an option reaches, so that a test can compare before and after.
struct Settings {
    uint64_t tableSize;
    int32_t multiPv, nps, moveOverhead;
    bool limit, ponder;

    static Settings Now() {
        return {hashSize, multiPV, npsLimit, moveOverheadMs, limitStrength, ponderEnabled};
    }
    bool operator==(const Settings& o) const {
        return tableSize == o.tableSize && multiPv == o.multiPv && nps == o.nps &&
               moveOverhead == o.moveOverhead && limit == o.limit && ponder == o.ponder;
    }
};

class Options : public ::testing::Test {
   protected:
    void SetUp() override {
        saved = Settings::Now();
        savedMode = protocolMode;
        protocolMode = Uci;  // no table size lines
        multiPV = 1;
        ponderEnabled = false;
    }
    void TearDown() override {
        ConfigTable empty{};
        ApplyConfigOptions(empty);
        multiPV = saved.multiPv;
        ponderEnabled = saved.ponder;
        protocolMode = savedMode;
        castlingText = CastlingText::KingToItsSquare;
    }
    Settings saved;
    ProtocolMode savedMode;
};

std::vector<std::string> PrintedOptions() {
    testing::internal::CaptureStdout();
    PrintOptions();
    fflush(stdout);
    std::istringstream text(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The "setoption" line an interface sends to set an announced option to its announced
// default; empty for a button.
std::string DefaultSetting(const std::string& optionLine) {
    size_t type = optionLine.find(" type ");
    std::string name = optionLine.substr(12, type - 12);  // after "option name "
    size_t start = optionLine.find(" default ");
    if (start == std::string::npos) return "";
    std::string value = optionLine.substr(start + 9);
    value = value.substr(0, value.find(' '));
    return "setoption name " + name + " value " + value;
}

int AnnouncedNumber(const std::string& line, const char* word) {
    size_t at = line.find(std::string(" ") + word + " ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + strlen(word) + 2));
}

}  // namespace

TEST_F(Options, SendingTheAnnouncedDefaultsChangesNothing) {
    // Values outside the range or no numbers at all: what is in force is still what is
    // announced.
    for (const char* contents :
         {"", "HashMB 8\nUCI_Elo 2000\nUCI_LimitStrength 1\nMoveOverhead 90\n",
          "HashMB -5\nLimitKNPS 0\nUCI_Elo abc\nMoveOverhead -99999999999\nThreads 0\n",
          "HashMB x\nLimitKNPS -1\nUCI_Elo 99999\nMoveOverhead 99999999999\n"}) {
        ConfigFile config(contents);
        ApplyConfigOptions(config.table);
        Settings atStart = Settings::Now();
        std::vector<std::string> lines = PrintedOptions();
        ASSERT_GE(lines.size(), 8u);
        for (const std::string& line : lines) {
            if (line.find(" type spin ") != std::string::npos) {
                int value = AnnouncedNumber(line, "default");
                EXPECT_LE(AnnouncedNumber(line, "min"), value) << line;
                EXPECT_GE(AnnouncedNumber(line, "max"), value) << line;
            }
            std::string setting = DefaultSetting(line);
            if (!setting.empty()) SetOptionCommand(setting.c_str());
        }
        EXPECT_TRUE(Settings::Now() == atStart) << contents;
    }
}

TEST_F(Options, StartValuesAreTheDocumentedOnes) {
    ConfigTable empty{};
    ApplyConfigOptions(empty);
    EXPECT_EQ(npsLimit, 2000000);
    EXPECT_FALSE(limitStrength);
    EXPECT_EQ(moveOverheadMs, DefaultMoveOverheadMs);
    uint64_t atStart = hashSize;
    ResizeHash(32);
    EXPECT_EQ(hashSize, atStart);
}

TEST_F(Options, NamesOfSeveralWordsAndTheValueAfterThem) {
    struct Case {
        const char* line;
        int32_t moveOverhead;
    } cases[] = {
        {"setoption name Move Overhead value 100", 100},
        {"setoption  name  Move  Overhead  value  7", 7},
        {"setoption name Move Overhead", 40},
        {"setoption name Move value 100", 40},
        {"setoption name Move Overheads value 100", 40},
        {"setoption name Move", 40},
    };
    for (const Case& c : cases) {
        moveOverheadMs = 40;
        SetOptionCommand(c.line);
        EXPECT_EQ(moveOverheadMs, c.moveOverhead) << c.line;
    }
}

// UCI option names are not case-sensitive; interfaces send them as they like.
TEST_F(Options, NamesInAnyCase) {
    struct Case {
        const char* line;
        int32_t multiPv;
        double hashMegabytes;
    } cases[] = {
        {"setoption name MultiPv value 3", 3, 32}, {"setoption name multipv value 4", 4, 32},
        {"setoption name MULTIPV value 5", 5, 32}, {"setoption name hash value 16", 1, 16},
        {"setoption name HASH value 8", 1, 8},     {"setoption name MultiPVs value 3", 1, 32},
    };
    for (const Case& c : cases) {
        multiPV = 1;
        ResizeHash(32);
        SetOptionCommand(c.line);
        EXPECT_EQ(multiPV, c.multiPv) << c.line;
        EXPECT_NEAR(HashMegabytes(), c.hashMegabytes, 0.01) << c.line;
    }
    moveOverheadMs = 40;
    SetOptionCommand("setoption name move overhead value 90");
    EXPECT_EQ(moveOverheadMs, 90);
    SetOptionLine("setoption name multiPV value 2", /*duringSearch*/ true);
    EXPECT_EQ(multiPV, 2);
}

TEST_F(Options, DuringASearchOnlyMultiPvIsTaken) {
    uint64_t size = hashSize;
    SetOptionLine("setoption name Hash value 2", /*duringSearch*/ true);
    SetOptionLine("setoption name Ponder value true", /*duringSearch*/ true);
    SetOptionLine("setoption name MultiPV value 3", /*duringSearch*/ true);
    EXPECT_EQ(hashSize, size);
    EXPECT_FALSE(ponderEnabled);
    EXPECT_EQ(multiPV, 3);
    SetOptionLine("setoption name Ponder value true", /*duringSearch*/ false);
    EXPECT_TRUE(ponderEnabled);
}

TEST_F(Options, Chess960WritesCastlingAsTheKingTakingItsRook) {
    SetOptionCommand("setoption name UCI_Chess960 value true");
    EXPECT_EQ(castlingText, CastlingText::KingTakesRook);
    SetOptionCommand("setoption name UCI_Chess960 value false");
    EXPECT_EQ(castlingText, CastlingText::KingToItsSquare);
}

TEST_F(Options, ClearHashButtonAndNewGameEmptyTheTable) {
    ResizeHash(1);
    Position pos;
    SetStartPosition(pos);
    HashEntry entry;
    for (const char* line :
         {"setoption name Clear Hash", "setoption name clear hash", "ucinewgame"}) {
        StoreHash(pos, 0, 5, 10, Exact, 0);
        ASSERT_TRUE(FindHashEntry(pos, entry));
        ExecuteLine(line);
        EXPECT_FALSE(FindHashEntry(pos, entry)) << line;
    }
}
