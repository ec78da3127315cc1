/*
 * Checks the path a setting takes: from config text or a protocol line, through a table of option
 * rows, into globals such as the session, the clock and the hash table, and back out as the
 * announced option list. The first fixture works on the engine's own rows, the second on a small
 * table of text and combo rows passed as an extra argument. A typical test puts the globals to
 * known values, applies a config or sends a line, then compares the globals or the captured
 * stdout. These globals outlive a test, so the fixtures reset them and several loops do so again
 * per case.
 */
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/position.h"
#include "config_file.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/threadpool.h"
#include "search/tt.h"

namespace {

// Every setting an option reaches, so that a test can compare before and after.
struct Settings {
    uint64_t tableSize;
    int32_t multiPv, nps, moveOverhead;
    bool limit, ponder, ownBook, analyseMode;

    // The braces fill the members by position, so the values must stay in the order of the
    // declarations. A new setting needs a place here and a term in operator==, or a change to it
    // goes unseen.
    static Settings Now() {
        return {hashSize,
                session.settings.multiPv,
                session.settings.strength.nps,
                session.clock.moveOverheadMs,
                session.settings.strength.on,
                session.settings.ponder,
                session.settings.ownBook,
                session.settings.analyseMode};
    }
    bool operator==(const Settings& o) const {
        return tableSize == o.tableSize && multiPv == o.multiPv && nps == o.nps &&
               moveOverhead == o.moveOverhead && limit == o.limit && ponder == o.ponder &&
               ownBook == o.ownBook && analyseMode == o.analyseMode;
    }
};

// Runs each test on the engine's own rows with a reset session. Tests change the hash size, the
// thread count and castlingText, so tear-down has to put such globals back for whichever test runs
// next.
class Options : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetSession(session);
        session.protocol = Uci;  // no table size lines
    }
    void TearDown() override {
        // With an empty table no row finds a value from a file, so the rows go back to their start
        // values. castlingText is a global outside the session and is put back by hand.
        ConfigTable empty{};
        ApplyConfigOptions(empty);
        ResetSession(session);
        castlingText = CastlingText::KingToItsSquare;
    }
};

// Returns what PrintOptions writes, one string per line without the newline. gtest allows only one
// capture of stdout at a time, so this must not be called while another is open.
std::vector<std::string> PrintedOptions(OptionForm form = OptionForm::Uci) {
    testing::internal::CaptureStdout();
    PrintOptions(form);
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
    // " default " is 9 characters long, and the value ends at the next space: "40 min 1 max 90" is
    // cut to "40".
    std::string value = optionLine.substr(start + 9);
    value = value.substr(0, value.find(' '));
    return "setoption name " + name + " value " + value;
}

// Reads the number after a word of the line, or gives -1 if the word is missing. The 2 added to
// the word's length skips the spaces around it. std::stoi stops at the first character that is no
// digit, so "default 40 min 1" gives 40.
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
        // The snapshot is taken after the config is applied, so the announced defaults must be the
        // values now in force, not the built-in ones. With HashMB 8 the Hash row has to announce
        // 8, or sending it back would resize the table.
        Settings atStart = Settings::Now();
        std::vector<std::string> lines = PrintedOptions();
        // Without a lower bound an empty list would pass, since the loop would check nothing.
        ASSERT_GE(lines.size(), 8u);
        for (const std::string& line : lines) {
            if (line.find(" type spin ") != std::string::npos) {
                int value = AnnouncedNumber(line, "default");
                EXPECT_LE(AnnouncedNumber(line, "min"), value) << line;
                EXPECT_GE(AnnouncedNumber(line, "max"), value) << line;
            }
            std::string setting = DefaultSetting(line);
            // A button gives an empty string and is left out, as sending its name would press it.
            if (!setting.empty()) SetOptionCommand(setting.c_str());
        }
        EXPECT_TRUE(Settings::Now() == atStart) << contents;
    }
}

// HashMB is a number of megabytes, fractions too; whatever the file says, a table is made and
// what is refused is said.
TEST_F(Options, HashMbTakesFractionsAndReportsWhatItRefuses) {
    // The expected entry counts are megabytes * 1048576 / 20, rounded down: 0.5 gives 26214.4, so
    // 26214. The announced value is a whole number, so 0.5 is announced as 1 and 2.5 as 3. The two
    // kinds of refusal differ: a number not above 0 gives a table of 1 MB, while text that is no
    // plain decimal number gives the start size of 32 MB.
    struct Case {
        const char* contents;
        uint64_t entries;
        int announced;
        const char* notice;
    } cases[] = {
        {"HashMB 0.001\n", 52, 1, ""},
        {"HashMB 0.5\n", 26214, 1, ""},
        {"HashMB 2.5\n", 131072, 3, ""},
        {"HashMB 8\n", 419430, 8, ""},
        {"HashMB .25\n", 13107, 1, ""},
        {"HashMB 0\n", 52428, 1, "info string HashMB: 0 is not above 0, 1 is used\n"},
        {"HashMB -5\n", 52428, 1, "info string HashMB: -5 is not above 0, 1 is used\n"},
        {"HashMB x\n", 1677721, 32, "info string HashMB: x is not a number\n"},
        {"HashMB 1.2.3\n", 1677721, 32, "info string HashMB: 1.2.3 is not a number\n"},
        {"HashMB 1e3\n", 1677721, 32, "info string HashMB: 1e3 is not a number\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        ConfigFile config(c.contents);
        testing::internal::CaptureStdout();
        // "HashMB x" follows a case that left 1 MB and still expects 32, so refused text brings
        // back the start value and not the size last in force.
        ApplyConfigOptions(config.table);
        FlushOutput();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.notice);
        EXPECT_EQ(hashSize, c.entries);
        std::vector<std::string> lines = PrintedOptions();
        ASSERT_FALSE(lines.empty());
        // The Hash row has to be the first one printed.
        EXPECT_EQ(AnnouncedNumber(lines[0], "default"), c.announced) << lines[0];
    }
}

// xboard gets every row but those its own commands set (memory, cores, hard, variant,
// analyze) as a feature option with the same value and range, and sending each back as
// "option NAME=VALUE" changes nothing.
TEST_F(Options, XboardAnnouncesTheRowsItHasNoCommandFor) {
    const std::vector<std::string> setByXboard = {"Hash", "Threads", "Ponder", "UCI_Chess960",
                                                  "UCI_AnalyseMode"};
    for (const char* contents : {"", "HashMB 8\nUCI_Elo 2000\nUCI_LimitStrength 1\nOwnBook 0\n"}) {
        ConfigFile config(contents);
        ApplyConfigOptions(config.table);
        Settings atStart = Settings::Now();
        // Only xboard is initialised by this call; uci starts empty and gets the rows that pass
        // the filter, in printed order, so that the two can be compared index by index.
        std::vector<std::string> uci, xboard = PrintedOptions(OptionForm::Xboard);
        for (const std::string& line : PrintedOptions()) {
            std::string name = line.substr(12, line.find(" type ") - 12);
            if (std::find(setByXboard.begin(), setByXboard.end(), name) == setByXboard.end()) {
                uci.push_back(line);
            }
        }
        ASSERT_EQ(xboard.size(), uci.size());
        for (size_t i = 0; i < uci.size(); ++i) {
            // option name NAME type spin default D min A max B
            //   -> feature option="NAME -spin D A B"; check true/false -> -check 1/0.
            std::string expected = uci[i];
            // Replaces the first match and does nothing when there is none, so the whole list can
            // run on a row of any type. "option name MultiPV type spin default 1 min 1 max 9"
            // becomes feature option="MultiPV -spin 1 1 9, and the comparison adds the closing
            // quote.
            auto cut = [&expected](const std::string& from, const std::string& to) {
                size_t at = expected.find(from);
                if (at != std::string::npos) expected.replace(at, from.size(), to);
            };
            cut("option name ", "feature option=\"");
            cut(" type spin default ", " -spin ");
            cut(" min ", " ");
            cut(" max ", " ");
            cut(" type check default true", " -check 1");
            cut(" type check default false", " -check 0");
            cut(" type button", " -button");
            // This must come before the shorter replacement below, which would match as well and
            // leave "<empty>" in the text.
            cut(" type string default <empty>", " -string ");
            cut(" type string default ", " -string ");
            EXPECT_EQ(xboard[i], expected + "\"");
            // feature option="NAME -TYPE VALUE ..." -> option NAME=VALUE
            std::string body = xboard[i].substr(16, xboard[i].size() - 17);
            size_t type = body.rfind(" -");
            std::string words = body.substr(type + 2);
            if (words == "button") continue;
            std::string value = words.substr(words.find(' ') + 1);
            value = value.substr(0, value.find(' '));
            SetOptionLine(("option " + body.substr(0, type) + "=" + value).c_str(), false);
        }
        EXPECT_TRUE(Settings::Now() == atStart) << contents;
    }
}

TEST_F(Options, XboardOptionLinesGoThroughTheRows) {
    // MultiPV 1, 32 MB, overhead 40 and no pondering are set before each case, so a case that
    // repeats them expects no change. That is the outcome for a name that is only the start of an
    // option's name, and for a number row with no "=" or nothing after it.
    struct Case {
        const char* line;
        int32_t multiPv;
        double hashMegabytes;
        int32_t moveOverhead;
        bool ponder;
    } cases[] = {
        {"option MultiPV=3", 3, 32, 40, false}, {"option multipv=4", 4, 32, 40, false},
        {"option Hash=64", 1, 64, 40, false},   {"option Move Overhead=90", 1, 32, 90, false},
        {"option Ponder=1", 1, 32, 40, true},   {"option Ponder=0", 1, 32, 40, false},
        {"option MultiPV", 1, 32, 40, false},   {"option MultiPV=", 1, 32, 40, false},
        {"option Multi=3", 1, 32, 40, false},   {"option", 1, 32, 40, false},
        {"memory 16", 1, 16, 40, false},
    };
    for (const Case& c : cases) {
        session.settings.multiPv = 1;
        session.clock.moveOverheadMs = 40;
        session.settings.ponder = false;
        ResizeHash(32);
        ExecuteLine(c.line);
        EXPECT_EQ(session.settings.multiPv, c.multiPv) << c.line;
        // The table holds a whole number of entries, so its size is only near the megabytes asked
        // for.
        EXPECT_NEAR(HashMegabytes(), c.hashMegabytes, 0.01) << c.line;
        EXPECT_EQ(session.clock.moveOverheadMs, c.moveOverhead) << c.line;
        EXPECT_EQ(session.settings.ponder, c.ponder) << c.line;
    }
    // During a search only the rows marked for it are taken.
    ResizeHash(32);
    SetOptionLine("option Hash=2", /*duringSearch*/ true);
    SetOptionLine("option MultiPV=2", /*duringSearch*/ true);
    EXPECT_NEAR(HashMegabytes(), 32, 0.01);
    EXPECT_EQ(session.settings.multiPv, 2);
    // The button, and cores through the Threads row.
    Position pos;
    SetStartPosition(pos);
    HashEntry entry;
    StoreHash(pos, 0, 5, 10, Exact, 0);
    ExecuteLine("option Clear Hash");
    EXPECT_FALSE(FindHashEntry(pos, entry));
    ExecuteLine("cores 2");
    EXPECT_EQ(ThreadCount(), 2);
    ExecuteLine("option Threads=1");
    EXPECT_EQ(ThreadCount(), 1);
}

TEST_F(Options, StartValuesAreTheDocumentedOnes) {
    ConfigTable empty{};
    ApplyConfigOptions(empty);
    EXPECT_EQ(session.settings.strength.nps, 2000000);
    EXPECT_FALSE(session.settings.strength.on);
    EXPECT_EQ(session.clock.moveOverheadMs, DefaultMoveOverheadMs);
    uint64_t atStart = hashSize;
    // The resize must leave the count as it was, which shows that the start size is 32 MB without
    // naming a number of entries.
    ResizeHash(32);
    EXPECT_EQ(hashSize, atStart);
}

TEST_F(Options, NamesOfSeveralWordsAndTheValueAfterThem) {
    // The loop sets 40 before each case, so 40 here means "not changed". Runs of spaces count as
    // one. The name has to match in full: "Move" is too short and "Move Overheads" too long, and a
    // full name without a value changes nothing.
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
        session.clock.moveOverheadMs = 40;
        SetOptionCommand(c.line);
        EXPECT_EQ(session.clock.moveOverheadMs, c.moveOverhead) << c.line;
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
        session.settings.multiPv = 1;
        ResizeHash(32);
        SetOptionCommand(c.line);
        EXPECT_EQ(session.settings.multiPv, c.multiPv) << c.line;
        EXPECT_NEAR(HashMegabytes(), c.hashMegabytes, 0.01) << c.line;
    }
    session.clock.moveOverheadMs = 40;
    SetOptionCommand("setoption name move overhead value 90");
    EXPECT_EQ(session.clock.moveOverheadMs, 90);
    SetOptionLine("setoption name multiPV value 2", /*duringSearch*/ true);
    EXPECT_EQ(session.settings.multiPv, 2);
}

TEST_F(Options, DuringASearchOnlyMultiPvIsTaken) {
    uint64_t size = hashSize;
    SetOptionLine("setoption name Hash value 2", /*duringSearch*/ true);
    SetOptionLine("setoption name Ponder value true", /*duringSearch*/ true);
    SetOptionLine("setoption name MultiPV value 3", /*duringSearch*/ true);
    EXPECT_EQ(hashSize, size);
    EXPECT_FALSE(session.settings.ponder);
    EXPECT_EQ(session.settings.multiPv, 3);
    // The same line is taken once no search is running, so it was the flag that held it back and
    // not the name or the value.
    SetOptionLine("setoption name Ponder value true", /*duringSearch*/ false);
    EXPECT_TRUE(session.settings.ponder);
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
        // The table is filled again for each line, because the line before has emptied it. The
        // ASSERT comes first because a store that did nothing would otherwise pass as a cleared
        // table.
        StoreHash(pos, 0, 5, 10, Exact, 0);
        ASSERT_TRUE(FindHashEntry(pos, entry));
        ExecuteLine(line);
        EXPECT_FALSE(FindHashEntry(pos, entry)) << line;
    }
}

namespace {

// Rows of the types no engine option has yet, each keeping its value here.
std::string bookFile, logFile, style;
// The nullptr ends the list, so new choices go before it.
const char* const StyleChoices[] = {"Solid", "Normal", "Very Risky", nullptr};
// The rows cover a text with a start value, a text that starts empty and has no config key, and a
// combo. The setters capture nothing, so they write to the strings above, which the tests read
// back.
const Option TextRows[] = {
    StringOption("Book File", "book.bin", "BookFile",
                 [](const std::string& text) { bookFile = text; }),
    StringOption("Log", "", nullptr, [](const std::string& text) { logFile = text; }),
    ComboOption("Style", "Normal", StyleChoices, "Style",
                [](const std::string& text) { style = text; }),
};

// Runs the option functions on TextRows in place of the engine's rows by passing table as the last
// argument. gtest builds a new fixture object for each test, so table starts fresh, while the
// strings behind the rows are globals and have to be set again.
class TextOptions : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetSession(session);
        session.protocol = Uci;
        ConfigTable empty{};
        ApplyConfigOptions(empty, table);
        logFile = "";
    }
    void TearDown() override { ResetSession(session); }
    std::string Printed(OptionForm form) {
        testing::internal::CaptureStdout();
        PrintOptions(form, table);
        return testing::internal::GetCapturedStdout();
    }
    OptionTable table = {TextRows, std::size(TextRows), {}};
};

}  // namespace

// Each form as the protocol writes it: UCI's "<empty>" for no text, xboard's star on the
// combo's value; the Talun.ini value is set and announced as the default.
TEST_F(TextOptions, AnnouncedInBothForms) {
    // The second config spells its choice "sOLID": it matches in any case, and the row stores and
    // announces it as spelled in StyleChoices. It is applied to the same table as the first, so
    // the new defaults have to replace the old ones.
    struct Case {
        const char* config;
        const char *bookFile, *style, *uci, *xboard;
    } cases[] = {
        {"", "book.bin", "Normal",
         "option name Book File type string default book.bin\n"
         "option name Log type string default <empty>\n"
         "option name Style type combo default Normal var Solid var Normal var Very Risky\n",
         "feature option=\"Book File -string book.bin\"\n"
         "feature option=\"Log -string \"\n"
         "feature option=\"Style -combo Solid /// *Normal /// Very Risky\"\n"},
        {"BookFile other.bin\nStyle sOLID\n", "other.bin", "Solid",
         "option name Book File type string default other.bin\n"
         "option name Log type string default <empty>\n"
         "option name Style type combo default Solid var Solid var Normal var Very Risky\n",
         "feature option=\"Book File -string other.bin\"\n"
         "feature option=\"Log -string \"\n"
         "feature option=\"Style -combo *Solid /// Normal /// Very Risky\"\n"},
    };
    for (const Case& c : cases) {
        ConfigFile config(c.config);
        ApplyConfigOptions(config.table, table);
        EXPECT_EQ(bookFile, c.bookFile) << c.config;
        EXPECT_EQ(style, c.style) << c.config;
        EXPECT_EQ(Printed(OptionForm::Uci), c.uci) << c.config;
        EXPECT_EQ(Printed(OptionForm::Xboard), c.xboard) << c.config;
    }
}

// A choice the file does not offer is refused with a word, and the row keeps its start.
TEST_F(TextOptions, TalunIniComboThatIsNoChoice) {
    ConfigFile config("Style Wild\n");
    testing::internal::CaptureStdout();
    ApplyConfigOptions(config.table, table);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info string Style: Wild is not one of its choices\n");
    EXPECT_EQ(style, "Normal");
    EXPECT_NE(Printed(OptionForm::Uci).find("type combo default Normal "), std::string::npos);
}

TEST_F(TextOptions, ValuesRunToTheEndOfTheLine) {
    // Blanks around a value are dropped but those inside it stay, so "  a  b  " gives "a  b". A
    // UCI line with nothing after "value" changes nothing and "<empty>" clears a text, while
    // xboard clears it with nothing after "=". For the combo neither is a choice: "<empty>" gets a
    // message, and "option Style=" is passed over in silence.
    struct Case {
        const char* line;
        const char* bookFile;
        const char* style;
        const char* printed;
    } cases[] = {
        {"setoption name Book File value my books/main book.bin", "my books/main book.bin",
         "Normal", ""},
        {"setoption  name  book  file  value  a  b  ", "a  b", "Normal", ""},
        {"setoption name Book File value <empty>", "", "Normal", ""},
        {"setoption name Book File value", "book.bin", "Normal", ""},
        {"setoption name Book File", "book.bin", "Normal", ""},
        {"setoption name Book value x", "book.bin", "Normal", "info string No such option: Book\n"},
        {"option Book File=x y.bin", "x y.bin", "Normal", ""},
        {"option book file=", "", "Normal", ""},
        {"option Book File", "book.bin", "Normal", ""},
        {"setoption name Style value very risky", "book.bin", "Very Risky", ""},
        {"option Style=SOLID", "book.bin", "Solid", ""},
        {"setoption name Style value Very", "book.bin", "Normal",
         "info string Style: Very is not one of its choices\n"},
        {"setoption name Style value <empty>", "book.bin", "Normal",
         "info string Style: <empty> is not one of its choices\n"},
        {"option Style=", "book.bin", "Normal", ""},
    };
    for (const Case& c : cases) {
        bookFile = "book.bin";
        style = "Normal";
        testing::internal::CaptureStdout();
        // The result is true for refused and unknown lines too: it says that the line is dealt
        // with, not that it changed something.
        EXPECT_TRUE(SetOptionLine(c.line, false, table)) << c.line;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.line;
        EXPECT_EQ(bookFile, c.bookFile) << c.line;
        EXPECT_EQ(style, c.style) << c.line;
    }
}

// During a search the text rows wait for its end, in either form.
TEST_F(TextOptions, DuringASearchTheyWait) {
    for (const char* line : {"setoption name Log value x", "option Log=x"}) {
        // False means that the line had no effect and is still to be dealt with; the second call
        // sends the same text with no search running, and it is taken.
        EXPECT_FALSE(SetOptionLine(line, /*duringSearch*/ true, table)) << line;
        EXPECT_EQ(logFile, "") << line;
        EXPECT_TRUE(SetOptionLine(line, /*duringSearch*/ false, table)) << line;
        EXPECT_EQ(logFile, "x") << line;
        logFile = "";
    }
}

// Follows three settings along their whole path: the option lines write to the session,
// GameRequest carries them into a search request, and AdoptRequest puts that request into
// sharedSearch.
TEST_F(Options, TablebaseSettingsReachTheSearch) {
    SetOptionLine("setoption name SyzygyProbeDepth value 5", false);
    SetOptionLine("setoption name Syzygy50MoveRule value false", false);
    SetOptionLine("setoption name SyzygyProbeLimit value 4", false);
    Position start;
    SetStartPosition(start);
    SearchRequest request = GameRequest(start, Thinking);
    EXPECT_EQ(request.tablebases.probeDepth, 5);
    EXPECT_FALSE(request.tablebases.fiftyMoveRule);
    EXPECT_EQ(request.tablebases.probeLimit, 4);
    AdoptRequest(request);
    EXPECT_EQ(sharedSearch.request.tablebases.probeDepth, 5);
    EXPECT_FALSE(sharedSearch.request.tablebases.fiftyMoveRule);
    EXPECT_EQ(sharedSearch.request.tablebases.probeLimit, 4);
    // The fixture's tear-down adopts no new request, so a default one is adopted here to keep
    // these limits out of later tests.
    AdoptRequest(SearchRequest());
    session.settings.tablebases = TablebaseUse();
}
