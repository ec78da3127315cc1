#include "frontend/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config_file.h"
#include "frontend/options.h"
#include "frontend/session.h"
#include "search/strength.h"

TEST(Config, KeysAndValuesAreTheFirstTwoSpaceSeparatedWords) {
    ConfigFile config("WriteLog 1\n   HashMB    64 extra words\nUCI_Elo 1800\r\n");
    ASSERT_EQ(config.table.count, 3);
    EXPECT_STREQ(config.table.entries[0].key, "WriteLog");
    EXPECT_STREQ(config.table.entries[0].value, "1");
    EXPECT_STREQ(config.table.entries[1].key, "HashMB");
    EXPECT_STREQ(config.table.entries[1].value, "64");
    // The carriage return of a CRLF line end is no part of the value.
    EXPECT_STREQ(config.table.entries[2].value, "1800");
    EXPECT_EQ(GetConfigInt(config.table, "UCI_Elo", 0), 1800);
    EXPECT_STREQ(GetConfigText(config.table, "HashMB"), "64");
}

TEST(Config, LookupsTakeTheFirstExactMatchOrTheDefault) {
    ConfigFile config("HashMB 16\nHashMB 64\nwritelog 1\nUCI_Elo abc\n");
    EXPECT_STREQ(GetConfigText(config.table, "HashMB"), "16");
    EXPECT_EQ(GetConfigInt(config.table, "WriteLog", 0), 0);  // lower case: no entry
    EXPECT_EQ(GetConfigInt(config.table, "writelog", 0), 1);
    EXPECT_EQ(GetConfigInt(config.table, "UCI_Elo", 2500), 0);  // not a number reads as 0
    EXPECT_EQ(GetConfigInt(config.table, "LimitKNPS", 9999), 9999);
    EXPECT_EQ(GetConfigText(config.table, "Missing"), nullptr);
}

TEST(Config, TabsSeparateWordsAsSpacesDo) {
    ConfigFile config("\tHashMB\t\t16 \t extra\nWriteLog\t1\n");
    ASSERT_EQ(config.table.count, 2);
    EXPECT_STREQ(GetConfigText(config.table, "HashMB"), "16");
    EXPECT_EQ(GetConfigInt(config.table, "WriteLog", 0), 1);
}

TEST(Config, AKeyWithoutValueIsOverwrittenByTheNextLine) {
    ConfigFile config("Lonely\n\n      \n\t \t\nHashMB 8\n");
    ASSERT_EQ(config.table.count, 1);
    EXPECT_STREQ(config.table.entries[0].key, "HashMB");
    EXPECT_STREQ(config.table.entries[0].value, "8");
}

TEST(Config, LongWordsAreCutAndLongLinesReadInPieces) {
    // 602 characters: the first piece of 512 ends inside the value; the remaining sevens
    // form a piece of their own, a key without value that adds no entry.
    std::string first = std::string(300, 'k') + " " + std::string(300, '7') + "\n";
    // Exactly 512 characters before "def 5": the second piece starts at "def".
    std::string second = std::string(508, 'x') + " abc" + "def 5\n";
    ConfigFile config(first + second);
    ASSERT_EQ(config.table.count, 3);
    EXPECT_EQ(std::string(config.table.entries[0].key), std::string(256, 'k'));
    // The key is cut to 256 characters, but the value starts after all 300: 512 - 300 - 1 leaves
    // 211 sevens in the first piece.
    EXPECT_EQ(std::string(config.table.entries[0].value), std::string(211, '7'));
    EXPECT_EQ(std::string(config.table.entries[1].key), std::string(256, 'x'));
    EXPECT_STREQ(config.table.entries[1].value, "abc");
    EXPECT_STREQ(config.table.entries[2].key, "def");
    EXPECT_STREQ(config.table.entries[2].value, "5");
}

TEST(Config, LinesBeyondTheTableAreIgnored) {
    std::string contents;
    // Ten keys too many are written; Key255 is the last one stored, so the lookup of Key256 falls
    // back to its default.
    for (int i = 0; i < MaxConfigEntries + 10; ++i) contents += "Key" + std::to_string(i) + " 1\n";
    ConfigFile config(contents);
    EXPECT_EQ(config.table.count, MaxConfigEntries);
    EXPECT_EQ(GetConfigInt(config.table, "Key255", 0), 1);
    EXPECT_EQ(GetConfigInt(config.table, "Key256", 0), 0);
}

TEST(Config, AMissingFileGivesAnEmptyTable) {
    ConfigTable table;
    // The count starts at a wrong value to show that a failed open resets it, since lookups rely
    // on it.
    table.count = 5;
    EXPECT_FALSE(ReadConfigFromPath(table, "/nonexistent/Talun.ini"));
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(GetConfigInt(table, "WriteLog", 7), 7);
}

TEST(StrengthSettings, RatingSpeedAndKnpsOverride) {
    struct Case {
        const char* contents;
        bool limit;
        int32_t nps;
    } cases[] = {
        {"", false, 2000000},  // UCI_Elo 2500 by default
        {"UCI_LimitStrength 1\nUCI_Elo 2100\n", true, 200000},
        {"UCI_Elo 2100\nLimitKNPS 9999\n", false, 200000},  // 9999 means no value
        {"UCI_LimitStrength 0\nLimitKNPS 50\n", true, 50000},
        {"UCI_Elo 1000\nLimitKNPS 50\n", true, 50000},  // the speed overrides the rating
        // Held to the announced range, whose top means no value.
        {"LimitKNPS 99999999\n", false, 2000000},
        {"LimitKNPS -99999999\n", true, 1000},
        // The words a check is written with, in any case, and numbers.
        {"UCI_LimitStrength true\n", true, 2000000},
        {"UCI_LimitStrength TRUE\nUCI_Elo 2100\n", true, 200000},
        {"UCI_LimitStrength false\n", false, 2000000},
        {"UCI_LimitStrength yes\n", true, 2000000},
        {"UCI_LimitStrength No\n", false, 2000000},
        {"UCI_LimitStrength on\n", true, 2000000},
        {"UCI_LimitStrength OFF\n", false, 2000000},
        {"UCI_LimitStrength 2\n", true, 2000000},
        {"UCI_LimitStrength 0\n", false, 2000000},
        // Any other word is reported and leaves the start value, off.
        {"UCI_LimitStrength maybe\n", false, 2000000},
        {"UCI_LimitStrength 1x\n", false, 2000000},
    };
    for (const Case& c : cases) {
        ConfigFile config(c.contents);
        ApplyConfigOptions(config.table);
        EXPECT_EQ(session.settings.strength.on, c.limit) << c.contents;
        EXPECT_EQ(session.settings.strength.nps, c.nps) << c.contents;
    }
    ResetSession(session);
}
