// The book store: book.txt lines, book.bin files, the probe and "bk".
#include "book/book.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/san.h"
#include "board/zobrist.h"
#include "book_support.h"
#include "frontend/bookcommands.h"
#include "frontend/session.h"
#include "frontend/output.h"

using namespace booktest;

namespace {

// Adds one book.txt line from the starting position, as the loader does.
void AddLine(const char* line) {
    // AddBookLine plays from wherever book.scratch stands. Without the reset, a second line would
    // continue the game of the first.
    SetStartPosition(book.scratch);
    AddBookLine(line);
}

TEST(BookStore, ClearLeavesTheStartingPositionWithCountOne) {
    // A planted entry shows that clearing drops old contents and does not just add the start.
    book.entries[12345] = 7;
    ClearBook();
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(CountOf(StartKey()), 1);
    // The key is compared with a literal because book.bin stores keys: if positions were keyed
    // differently, books saved earlier would no longer be found.
    EXPECT_EQ(StartKey(), 0x1481CABC1E0B57A8ull ^ 15 ^ 64);
}

TEST(BookStore, CoordinateAndSanLinesReachTheSameKeys) {
    ClearBook();
    AddLine("e2e4 e7e5 g1f3\n");
    for (const char* moves : {"e4", "e4 e5", "e4 e5 Nf3"}) EXPECT_EQ(CountAfter(moves), 1) << moves;
    AddLine("e4 e5 Nf3");
    for (const char* moves : {"e4", "e4 e5", "e4 e5 Nf3"}) EXPECT_EQ(CountAfter(moves), 2) << moves;
    // The start and the three positions reached make four entries. The second line raises counts
    // but adds no entry, and the start keeps its 1 because a line counts the positions after its
    // moves.
    EXPECT_EQ(book.entries.size(), 4u);
    EXPECT_EQ(CountOf(StartKey()), 1);
}

TEST(BookStore, WordsThatAreNotMovesAreSkipped) {
    struct Case {
        const char* line;
        const char* reached;
        size_t entries;
    };
    // The entries column is one for the start plus one for each move played. In "e4 comment Ke7 e5
    // 1-0 Nf3" three words are played, which gives 4; Ke7 is skipped because the black pawn still
    // stands on e7.
    const Case cases[] = {
        {"1. e4 e5 2. Nf3", "e4 e5 Nf3", 4},
        {"  e4   e5  Nf3 ", "e4 e5 Nf3", 4},
        {"e4 e5 Nf3+ Nc6!? Bb5!", "e4 e5 Nf3 Nc6 Bb5", 6},
        {"e4 comment Ke7 e5 1-0 Nf3", "e4 e5 Nf3", 4},
        // A number glued to its move is no move, and the following words are read from the
        // unchanged position.
        {"1.e4 e5", "", 1},
        {"1.e4 d4", "d4", 2},
    };
    for (const Case& c : cases) {
        ClearBook();
        AddLine(c.line);
        EXPECT_EQ(book.entries.size(), c.entries) << c.line;
        // An empty reached column asks for the start itself, whose count of 1 comes from
        // ClearBook.
        EXPECT_EQ(CountAfter(c.reached), 1) << c.line;
    }
}

TEST(BookStore, CountsAddUpOverLinesAndTranspositions) {
    ClearBook();
    AddLine("d4 Nf6 c4 e6 Nc3 Bb4");
    AddLine("c4 e6 d4 Nf6 Nc3 Bb4");
    // Ending on d4 would differ by the en-passant square from the line below.
    AddLine("Nf3 Nf6 c4 e6 d4 Bb4+ Nc3");
    AddLine("d4 Nf6 c4 e6 Nc3 Bb4 Nf3");
    EXPECT_EQ(CountAfter("d4"), 2);
    EXPECT_EQ(CountAfter("c4"), 1);
    EXPECT_EQ(CountAfter("Nf3"), 1);
    // The first and last lines play these moves in this order, and the second reaches the same
    // position as c4 e6 d4 Nf6, so the count is 3. The third line already has its knight on f3 and
    // does not match until its end, where it meets the fourth: that is the 2 for the longest
    // sequence below.
    EXPECT_EQ(CountAfter("d4 Nf6 c4 e6"), 3);
    EXPECT_EQ(CountAfter("d4 Nf6 c4 e6 Nc3 Bb4"), 3);
    EXPECT_EQ(CountAfter("d4 Nf6 c4 e6 Nc3 Bb4 Nf3"), 2);
    EXPECT_EQ(CountAfter("d4 Nf6 c4 e6 Nc3 Bb4 Qc2"), -1);
    EXPECT_EQ(CountOf(StartKey()), 1);
}

TEST(BookStore, AMoveLeavingTheKingInCheckIsSkipped) {
    ClearBook();
    // The knight on e2 shields its king from the rook on e8, so Nc3 has the shape of a move but is
    // illegal. Kd1 must then be read from the unchanged position, which leaves two entries: the
    // start and the position after Kd1.
    SetFromFen(book.scratch, "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
    AddBookLine("Nc3 Kd1");
    EXPECT_EQ(book.entries.size(), 2u);
    Position pos;
    SetFromFen(pos, "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
    Play(pos, "Kd1");
    EXPECT_EQ(CountOf(PositionKey(pos)), 1);
}

TEST(BookStore, CountsSaturateInsteadOfOverflowing) {
    ClearBook();
    AddBookCount(99, INT32_MAX);
    AddBookCount(99, 5);
    EXPECT_EQ(CountOf(99), INT32_MAX);
    AddBookCount(98, INT32_MIN);
    AddBookCount(98, -5);
    EXPECT_EQ(CountOf(98), INT32_MIN);
    // Adding zero still creates the entry, since CountOf would give -1 for a missing key.
    AddBookCount(97, 0);
    EXPECT_EQ(CountOf(97), 0);
}

TEST(TextPieces, LongLinesComeInPiecesNulBytesReadAsSpaces) {
    ScratchDir dir;
    std::string path = dir.File("pieces.txt");
    std::string longLine(600, 'x');
    WriteFile(path, longLine + "\n" + std::string("a\0b\r\n", 5) + "\r\n\nlast\r");
    FILE* file = fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char buffer[256];
    std::vector<std::string> pieces;
    while (ReadTextPiece(file, buffer, sizeof buffer)) pieces.push_back(buffer);
    fclose(file);
    // A 256-byte buffer holds 255 characters and the terminator, so the 600 characters come as
    // 255, 255 and 90, the last with its newline. A carriage return goes when a newline follows
    // it; the one at the very end of the file stays.
    const std::vector<std::string> expected = {std::string(255, 'x'),
                                               std::string(255, 'x'),
                                               std::string(90, 'x') + "\n",
                                               "a b\n",  // a CRLF line end is a newline
                                               "\n",
                                               "\n",
                                               "last\r"};
    EXPECT_EQ(pieces, expected);
}

TEST(BookFiles, SaveCleanLoadRestoresEveryCountPlusOneForTheStart) {
    ScratchDir dir;
    std::string path = dir.File("out.bin");
    ClearBook();
    AddLine("e4 e5 Nf3 Nc6 Bb5 a6");
    AddLine("e4 c5 Nf3 d6 d4 cxd4 Nxd4");
    AddLine("d4 d5 c4 e6");
    auto saved = book.entries;
    EXPECT_EQ(CapturedOutput([&] { EXPECT_TRUE(SaveBookFile(path.c_str(), consoleSink)); }),
              "writing " + path + "...\n");
    // A record takes 12 bytes, 8 for the key and 4 for the count, with nothing before or after the
    // records.
    EXPECT_EQ(ReadFile(path).size(), 12 * saved.size());
    ClearBook();
    std::string message =
        CapturedOutput([&] { EXPECT_TRUE(LoadBookFile(path.c_str(), consoleSink)); });
    EXPECT_EQ(message, path + ": " + std::to_string(saved.size()) + " nodes\n");
    // ClearBook has already counted the start once and loading adds to what is there, so the start
    // comes back as 2 while the other counts match the saved ones.
    saved[StartKey()] += 1;
    EXPECT_EQ(book.entries, saved);
    // Loading merges: a second load doubles every count.
    CapturedOutput([&] { LoadBookFile(path.c_str(), consoleSink); });
    // Two of the lines begin with e4, so its count goes from 2 to 4.
    EXPECT_EQ(CountAfter("e4"), 2 * saved[KeyAfter("e4")]);
}

TEST(BookFiles, SavedRecordsAreLittleEndianInAscendingUnsignedKeyOrder) {
    ScratchDir dir;
    std::string path = dir.File("order.bin");
    book.entries.clear();
    // Keys with the top bit set would sort before 1 if they were compared as signed numbers. The
    // count of -1 must come out as four 0xFF bytes.
    book.entries[0xFFFFFFFFFFFFFFFFull] = -1;
    book.entries[0x8000000000000000ull] = 2;
    book.entries[0x0102030405060708ull] = 0x11223344;
    book.entries[1] = 0;
    CapturedOutput([&] { SaveBookFile(path.c_str(), consoleSink); });
    EXPECT_EQ(ReadFile(path), Record(1, 0) + Record(0x0102030405060708ull, 0x11223344) +
                                  Record(0x8000000000000000ull, 2) +
                                  Record(0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF));
}

TEST(BookFiles, TheStartOnlyBookIsOneTwelveByteRecord) {
    ScratchDir dir;
    std::string path = dir.File("start.bin");
    ClearBook();
    EXPECT_EQ(CapturedOutput([&] { SaveBookFile(path.c_str(), consoleSink); }),
              "writing " + path + "...\n");
    EXPECT_EQ(ReadFile(path), Record(0x1481CABC1E0B57A8ull ^ 15 ^ 64, 1));
}

TEST(BookFiles, AnEmptyMapSavesAnEmptyFileWithoutMessage) {
    ScratchDir dir;
    std::string path = dir.File("empty.bin");
    // ClearBook would leave the start in the map, so the map is emptied directly.
    book.entries.clear();
    EXPECT_EQ(CapturedOutput([&] { EXPECT_TRUE(SaveBookFile(path.c_str(), consoleSink)); }), "");
    EXPECT_EQ(ReadFile(path), "");
}

TEST(BookFiles, AFailedSaveSaysWhyAndLeavesWhatWasThere) {
    ScratchDir dir;
    std::string missing = dir.File("missing/out.bin");
    ClearBook();
    struct Case {
        std::string path, output;
    } cases[] = {
        {missing,
         "writing " + missing + "...\ncan't write " + missing + ": No such file or directory\n"},
        {dir.Path(), "can't write " + dir.Path() + ": not a file\n"},
        {"/dev/null", "can't write /dev/null: not a file\n"},
        {"", "book save: no file name\n"},
    };
    // The outputs also fix the order of the checks: a directory, a device and an empty name are
    // refused before the "writing" line, while a missing parent directory shows up after it, when
    // the file is to be created.
    for (const Case& c : cases) {
        EXPECT_EQ(CapturedOutput([&] { EXPECT_FALSE(SaveBookFile(c.path.c_str(), consoleSink)); }),
                  c.output);
    }
    EXPECT_FALSE(fopen(missing.c_str(), "rb"));
}

TEST(BookFiles, ASaveCutShortByTheFileSizeLimitKeepsTheOldFile) {
    ScratchDir dir;
    std::string path = dir.File("book.bin");
    ClearBook();
    std::string old = Record(1, 2) + Record(3, 4);
    WriteFile(path, old);
    // With the start this makes 101 records, or 1212 bytes, well past the limit of 240 bytes set
    // below, which has room for 20 records.
    for (uint64_t key = 100; key < 200; ++key) AddBookCount(key, 1);
    // In a child, whose file-size limit (a fifth of the book) ends nothing else.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(2);
        // By default SIGXFSZ kills the process. With it ignored, the write that crosses the limit
        // fails with an error, and SaveBookFile gets the chance to clean up and return false.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {240, 240};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit keeps the child from running the exit handlers and flushing the buffers it copied
        // from the test process. The status is 0 when the save failed as expected, 1 when it
        // claimed success and 2 when stdout could not be redirected.
        _exit(SaveBookFile(path.c_str(), consoleSink) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The old 24 bytes must survive whole, so a save may not truncate the target before the new
    // data is complete.
    EXPECT_EQ(ReadFile(path), old);
    // No temporary file is left beside it.
    DIR* listing = opendir(dir.Path().c_str());
    ASSERT_NE(listing, nullptr);
    int names = 0;
    while (const dirent* entry = readdir(listing)) names += entry->d_name[0] != '.';
    closedir(listing);
    EXPECT_EQ(names, 1);
}

TEST(BookFiles, LoadingReadsRecordsByteByByteAndMerges) {
    ScratchDir dir;
    std::string path = dir.File("in.bin");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<uint64_t, int64_t>> counts;
        size_t entries;
    };
    // The bytes count upwards so that any mix-up in order shows: the first eight, lowest first,
    // give the key 0x0807060504030201 and the last four give the count 0x0C0B0A09.
    const std::string layout("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12);
    // The entries column includes the start that ClearBook puts in. Two records with key 5 merge
    // into one entry of 42, so that row has 3 entries, and a record for the start itself adds 9 to
    // the existing 1.
    const Case cases[] = {
        {"layout", layout, {{0x0807060504030201ull, 0x0C0B0A09}}, 2},
        {"duplicates summed", Record(5, 2) + Record(5, 40) + Record(6, 1), {{5, 42}, {6, 1}}, 3},
        {"merged with the start", Record(StartKey(), 9), {{StartKey(), 10}}, 1},
        {"negative count", Record(5, 0xFFFFFFFE), {{5, -2}}, 2},
        {"empty file", "", {{StartKey(), 1}}, 1},
    };
    for (const Case& c : cases) {
        ClearBook();
        WriteFile(path, c.bytes);
        std::string message =
            CapturedOutput([&] { EXPECT_TRUE(LoadBookFile(path.c_str(), consoleSink)); });
        EXPECT_EQ(message, path + ": " + std::to_string(c.entries) + " nodes\n") << c.name;
        EXPECT_EQ(book.entries.size(), c.entries) << c.name;
        for (auto [key, count] : c.counts) EXPECT_EQ(CountOf(key), count) << c.name;
    }
}

// The format has no header: a size that is no whole number of records marks a file of
// something else, which is refused whole rather than merged as records.
TEST(BookFiles, ASizeThatIsNoWholeNumberOfRecordsIsRefused) {
    ScratchDir dir;
    std::string path = dir.File("in.bin");
    std::string noise(1000001, '\0');
    // The bytes are scrambled but the same on every run. The size leaves 5 bytes over after 83333
    // records.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"trailing bytes", Record(5, 3) + std::string(11, '\x7F')},
        {"short file", std::string(8, '\x01')},
        {"a million and one bytes", noise},
    };
    for (const Case& c : cases) {
        ClearBook();
        // This entry and the start must be all there is afterwards. The first row begins with a
        // complete record for key 5, so a loader that merged before checking the size would leave
        // three entries.
        book.entries[77] = 2;
        WriteFile(path, c.bytes);
        std::string message =
            CapturedOutput([&] { EXPECT_FALSE(LoadBookFile(path.c_str(), consoleSink)); });
        EXPECT_EQ(message, "can't load " + path + ": " + std::to_string(c.bytes.size()) +
                               " bytes are not a whole number of 12-byte records\n")
            << c.name;
        EXPECT_EQ(book.entries.size(), 2u) << c.name;
        EXPECT_EQ(CountOf(77), 2) << c.name;
    }
}

TEST(BookFiles, AMissingFileOrADirectoryIsReportedAndChangesNothing) {
    ScratchDir dir;
    for (std::string path : {std::string("/nonexistent/book.bin"), dir.Path()}) {
        ClearBook();
        std::string message =
            CapturedOutput([&] { EXPECT_FALSE(LoadBookFile(path.c_str(), consoleSink)); });
        EXPECT_EQ(message, "can't open " + path + "\n");
        EXPECT_EQ(book.entries.size(), 1u);
    }
}

TEST(LoadBookAtStart, WithoutFilesOnlyTheStartingPositionIsKnown) {
    ScratchDir dir;
    // Declared after the scratch directory and so destroyed before it: the test leaves the
    // directory before it is removed.
    InDirectory in(dir.Path());
    // LoadBook must drop this leftover even though it finds no file to load.
    book.entries[77] = 1;
    ScratchDir emptyElsewhere;
    std::string message = CapturedOutput([&] {
        LoadBook({emptyElsewhere.Path(), "/nonexistent"}, consoleSink);
    });
    EXPECT_EQ(message, "can't open book.bin\nno book file: the book is empty\n");
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(CountOf(StartKey()), 1);
}

TEST(LoadBookAtStart, BookBinIsPreferredOverBookTxt) {
    ScratchDir dir;
    InDirectory in(dir.Path());
    WriteFile("book.bin", Record(KeyAfter("d4"), 4));
    WriteFile("book.txt", "e4 e5\n");
    // The 2 nodes are the start and d4, so nothing from book.txt was mixed in.
    EXPECT_EQ(CapturedOutput([] { LoadBook({}, consoleSink); }), "book.bin: 2 nodes\n");
    EXPECT_EQ(CountAfter("d4"), 4);
    EXPECT_EQ(CountAfter("e4"), -1);
}

TEST(LoadBookAtStart, ARefusedBookBinGivesWayToBookTxt) {
    ScratchDir dir;
    InDirectory in(dir.Path());
    // One extra byte makes the file 13 bytes long, so its valid first record must not be used
    // either.
    WriteFile("book.bin", Record(KeyAfter("d4"), 4) + "x");
    WriteFile("book.txt", "e4 e5\n");
    std::string message = CapturedOutput([] { LoadBook({}, consoleSink); });
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "can't load book.bin: 13 bytes are not a whole number of 12-byte records");
    EXPECT_EQ(CountAfter("d4"), -1);
    EXPECT_GT(CountAfter("e4"), 0);
}

TEST(LoadBookAtStart, ElsewhereOnlyWhenTheWorkingDirectoryHasNone) {
    ScratchDir work, first, second;
    WriteFile(first.File("book.txt"), "d4 d5\n");
    WriteFile(second.File("book.bin"), Record(KeyAfter("c4"), 3));
    WriteFile(second.File("book.txt"), "e4\n");
    InDirectory in(work.Path());
    // The order of the directories decides before the kind of file does: in the first row a
    // book.txt in the first directory wins over a book.bin in the second. Its 3 nodes are the
    // start, d4 and d5.
    struct Case {
        std::vector<std::string> directories;
        std::string message;
        const char* known;
    } cases[] = {
        {{first.Path(), second.Path()},
         "can't open book.bin\nreading " + first.File("book.txt") + "...\n" +
             first.File("book.txt") + ": 3 nodes\n",
         "d4 d5"},
        // A directory's book.bin is preferred over its book.txt, and one missing is not named.
        {{"/nonexistent", second.Path(), first.Path()},
         "can't open book.bin\n" + second.File("book.bin") + ": 2 nodes\n",
         "c4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CapturedOutput([&] { LoadBook(c.directories, consoleSink); }), c.message);
        EXPECT_GT(CountAfter(c.known), 0) << c.known;
    }
    // The working directory's book comes first.
    WriteFile("book.txt", "Nf3\n");
    EXPECT_EQ(CapturedOutput([&] { LoadBook({second.Path()}, consoleSink); }),
              "can't open book.bin\nreading book.txt...\nbook.txt: 2 nodes\n");
    // c4 was loaded by the last row above, so its absence shows that each LoadBook starts from a
    // cleared book.
    EXPECT_EQ(CountAfter("c4"), -1);
}

TEST(LoadBookAtStart, BookTxtIsReadInPiecesFromTheStartingPosition) {
    ScratchDir dir;
    InDirectory in(dir.Path());
    std::string longLine;
    // Each repeat is 3 characters long and 255 is a multiple of 3, so no piece boundary splits an
    // "e4".
    for (int i = 0; i < 3334; ++i) longLine += "e4 ";
    // 10002 characters and the newline: 39 pieces of 255 characters and one of 58, each
    // read from the starting position, so each plays 1.e4 once and skips the rest.
    std::string text = longLine + "\n" + std::string("d4\0d5 c4\n", 9) + "Nf3 Nf6";
    WriteFile("book.txt", text);
    // The 7 nodes are the start, e4, the three positions of d4 d5 c4 and the two of Nf3 Nf6. The
    // second line gets past its d4 because the NUL byte reads as a space.
    EXPECT_EQ(CapturedOutput([] { LoadBook({}, consoleSink); }),
              "can't open book.bin\nreading book.txt...\nbook.txt: 7 nodes\n");
    EXPECT_EQ(CountAfter("e4"), 40);
    EXPECT_EQ(CountAfter("d4 d5 c4"), 1);
    EXPECT_EQ(CountAfter("Nf3 Nf6"), 1);
}

TEST(LoadBookAtStart, AWordCutAtAPieceBoundaryIsNoMove) {
    ScratchDir dir;
    InDirectory in(dir.Path());
    // 254 spaces, then "e4": the first piece ends in "e", the next starts with "4".
    WriteFile("book.txt", std::string(254, ' ') + "e4 e5\n");
    CapturedOutput([] { LoadBook({}, consoleSink); });
    // Neither "e" nor "4" is a move, and "e5" is read from the starting position, where White
    // cannot play it, so the start remains the sole entry.
    EXPECT_EQ(book.entries.size(), 1u);
}

// Probing: counts 3 and 1 after 1.e4 and 1.d4.
class BookProbe : public ::testing::Test {
   protected:
    void SetUp() override {
        // ClearBook also enters the starting position itself. Without that entry the probe would
        // offer nothing, whatever is counted after its moves.
        ClearBook();
        book.entries[KeyAfter("e4")] = 3;
        book.entries[KeyAfter("d4")] = 1;
        SetStartPosition(start);
    }
    Position start;
};

TEST_F(BookProbe, TextListsSharesLargestFirst) {
    // The old text must be replaced and not added to.
    std::string text = "old";
    Move m = ProbeBook(start, text);
    EXPECT_EQ(text, "e4 75%, d4 25%");
    EXPECT_TRUE(m == ParseMove("e4", start) || m == ParseMove("d4", start));
}

TEST_F(BookProbe, ChoiceFollowsTheDrawAndConsumesOneValue) {
    uint32_t zobristState = randomState;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        bookRandomState = seed;
        // Predicts the probe's draw by taking one value from the same seed. The counts add up to
        // 4, so remainders 0 to 2 fall to e4 and 3 falls to d4. The state after this one draw is
        // kept to show that the probe draws exactly once.
        uint64_t r = NextBookRandom() % 4;
        uint64_t after = bookRandomState;
        bookRandomState = seed;
        std::string text;
        Move m = ProbeBook(start, text);
        EXPECT_EQ(m, ParseMove(r < 3 ? "e4" : "d4", start)) << seed;
        EXPECT_EQ(bookRandomState, after);
    }
    EXPECT_EQ(randomState, zobristState);  // the key generator is left alone
}

TEST(BookDraws, TwoEqualMovesDoNotAlternate) {
    // A generator whose low bit alternates would play e4, d4, e4, d4, ... game after game.
    ClearBook();
    book.entries[KeyAfter("e4")] = 1;
    book.entries[KeyAfter("d4")] = 1;
    Position start;
    SetStartPosition(start);
    // A fixed seed makes the sequence, and so the result of the bounds below, the same on every
    // run.
    bookRandomState = 12345;
    std::string text;
    Move previous = ProbeBook(start, text);
    int repeats = 0, longestRun = 1, run = 1;
    for (int i = 0; i < 1000; ++i) {
        Move m = ProbeBook(start, text);
        run = m == previous ? run + 1 : 1;
        repeats += m == previous;
        longestRun = std::max(longestRun, run);
        previous = m;
    }
    // For 1000 fair draws the standard deviation is about 16, so 70 either way is more than four
    // of them. A strict alternation would give 0 repeats and a longest run of 1.
    EXPECT_GT(repeats, 430);  // about 500 for independent draws
    EXPECT_LT(repeats, 570);
    EXPECT_GE(longestRun, 6);
}

TEST(BookDraws, SeedsDifferBetweenCalls) {
    // Two engines started in the same second must not share their choices.
    SeedBookRandom();
    uint64_t first = bookRandomState;
    SeedBookRandom();
    EXPECT_NE(bookRandomState, first);
}

TEST_F(BookProbe, OverManyProbesTheChoicesComeOutNearThreeToOne) {
    bookRandomState = 20101231;
    Move e4 = ParseMove("e4", start), d4 = ParseMove("d4", start);
    int chosen[2] = {0, 0};
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        Move m = ProbeBook(start, text);
        ASSERT_TRUE(m == e4 || m == d4);
        ++chosen[m == e4 ? 0 : 1];
    }
    // Three quarters of 4000 is 3000, with a standard deviation of about 27, so these bounds catch
    // wrong weights and not bad luck.
    EXPECT_GT(chosen[0], 2700);
    EXPECT_LT(chosen[0], 3300);
    EXPECT_GT(chosen[1], 700);
}

TEST_F(BookProbe, PositionAndHistoryAreUnchanged) {
    // The knights return home, so the placement is that of the start but the history is not empty.
    // The book must still find the position, and a move played on it and not taken back would show
    // in the counters.
    Play(start, "Nf3 Nf6 Ng1 Ng8");
    Position before = start;
    std::string text;
    EXPECT_NE(ProbeBook(start, text), 0u);
    EXPECT_EQ(start.hash, before.hash);
    EXPECT_EQ(start.undoCount, before.undoCount);
    EXPECT_EQ(start.ply, before.ply);
}

TEST(BookProbeText, EqualCountsKeepGenerationOrder) {
    ClearBook();
    for (const char* move : {"e4", "d4", "Nf3"}) book.entries[KeyAfter(move)] = 1;
    Position start;
    SetStartPosition(start);
    std::string text;
    ProbeBook(start, text);
    // Each share is a third cut down to 33, so the shares need not add up to 100.
    EXPECT_EQ(text, "e4 33%, d4 33%, Nf3 33%");
}

TEST(BookProbeText, NoMoveWithoutAnEntryOrWithoutCountedSuccessors) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> counts;
        bool withStart;
    };
    const Case cases[] = {
        {"start only", {}, true},
        {"successor counted 0", {{"e4", 0}}, true},
        {"successor negative", {{"e4", -3}}, true},
        {"position itself unknown", {{"e4", 5}}, false},
    };
    for (const Case& c : cases) {
        book.entries.clear();
        // Stored with 0 on purpose: the probed position has to be present, but its own count
        // carries no weight.
        if (c.withStart) book.entries[StartKey()] = 0;
        for (const auto& [moves, count] : c.counts) book.entries[KeyAfter(moves)] = count;
        Position start;
        SetStartPosition(start);
        std::string text = "old";
        EXPECT_EQ(ProbeBook(start, text), 0u) << c.name;
        EXPECT_EQ(text, "") << c.name;
    }
}

// Interfaces send FENs without the en-passant square of the double step that led to them;
// the book keys such a position with it. Only a double step the position allows counts.
TEST(BookProbeText, AFenWithoutTheEnPassantSquareFindsTheBook) {
    ClearBook();
    // Relies on ClearBook having left book.scratch at the starting position.
    AddBookLine("e4 e5 Nf3");
    struct Case {
        const char* fen;
        const char* bookText;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "e5 100%"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e5 100%"},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "Nf3 100%"},
        // The same placement, but Black to move again: White made no double step.
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", ""},
        // A pawn on e4 with a piece on e2 came from elsewhere.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPPNPPP/RNBQKB1R b KQkq - 0 1", ""},
    };
    for (const Case& c : cases) {
        Position pos;
        ASSERT_TRUE(SetFromFen(pos, c.fen));
        std::string text;
        Move m = ProbeBook(pos, text);
        EXPECT_EQ(text, c.bookText) << c.fen;
        // An empty text and a zero move must go together.
        EXPECT_EQ(m != 0, *c.bookText != '\0') << c.fen;
    }
    ClearBook();
}

TEST(BookProbeText, APinnedPieceIsNeverOffered) {
    const char* fen = "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1";
    Position pos, illegal, legal;
    SetFromFen(pos, fen);
    // The position after the illegal Nc3 is set up from a FEN, because Play would fail on that
    // move.
    SetFromFen(illegal, "4r2k/8/8/8/8/2N5/8/4K3 b - - 0 1");
    SetFromFen(legal, fen);
    Play(legal, "Kd1");
    book.entries.clear();
    book.entries[PositionKey(pos)] = 0;
    // With 1000 against 1, a probe that counted the pinned knight's move would show it in the text
    // at once and choose it for nearly every seed.
    book.entries[PositionKey(illegal)] = 1000;
    book.entries[PositionKey(legal)] = 1;
    for (uint32_t seed = 0; seed < 50; ++seed) {
        bookRandomState = seed;
        std::string text;
        EXPECT_EQ(ProbeBook(pos, text), ParseMove("Kd1", pos));
        EXPECT_EQ(text, "Kd1 100%");
    }
}

TEST(BookProbeText, SharesAreTruncatedAndTheListIsNeverCut) {
    // A position with 218 legal moves, each leading to a counted position: the text runs far
    // past the 255 characters a fixed buffer would hold, and it is kept whole.
    Position pos;
    SetFromFen(pos, "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    book.entries.clear();
    book.entries[PositionKey(pos)] = 0;
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    int legal = 0;
    for (int i = 0; i < list.count; ++i) {
        Position next = pos;
        // The generated list may hold moves that leave the king in check. MakeMove refuses those,
        // and each try works on a copy so that pos stays as it was.
        if (!MakeMove(next, MoveAt(list, i))) continue;
        // The first legal move gets 300 and the other 217 get 1 each, 517 in all.
        book.entries[PositionKey(next)] = legal == 0 ? 300 : 1;
        ++legal;
    }
    ASSERT_EQ(legal, 218);
    std::string text;
    ProbeBook(pos, text);
    EXPECT_GT(text.size(), 255u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 218);
    // 300 of 517 is 58.03 percent, 1 of 517 is 0.19.
    EXPECT_NE(text.find(" 58%, "), std::string::npos) << text;
    // The first space in the text is the one before 58%, so the heaviest move leads the list.
    EXPECT_EQ(text.find(" 58%, "), text.find(' '));
    EXPECT_EQ(text.substr(text.size() - 3), " 0%");
}

TEST(BookProbeText, AFullHistoryStillGetsItsBookMove) {
    ClearBook();
    book.entries[KeyAfter("Nf3")] = 1;
    static Position pos;
    SetStartPosition(pos);
    // Each round is four moves that restore the placement, so the rounds fill the undo stack to
    // its last slot. The probe must then try its candidates without room for one more move in this
    // history.
    for (int round = 0; round < UndoStackSize / 4; ++round) Play(pos, "Nf3 Nf6 Ng1 Ng8");
    ASSERT_EQ(pos.undoCount, UndoStackSize);
    std::string text;
    Move m = ProbeBook(pos, text);
    char buffer[8];
    EXPECT_STREQ(MoveToText(m, buffer), "g1f3");
    EXPECT_EQ(text, "Nf3 100%");
    EXPECT_LE(book.scratch.undoCount, UndoStackSize);
}

TEST(BookMovesCommand, ShowsTheGamePositionsCandidates) {
    ClearBook();
    SetStartPosition(session.game);
    // The start is in the book but no move from it is, so the candidate list is empty and just the
    // fixed space and the two newlines are printed.
    EXPECT_EQ(CapturedOutput(ShowBookMoves), " \n\n");
    SetStartPosition(book.scratch);
    AddBookLine("e4 e5 Nf3 Nc6");
    SetStartPosition(book.scratch);
    AddBookLine("e4 c5");
    SetStartPosition(book.scratch);
    AddBookLine("e4 c5 Nf3");
    Play(session.game, "e4");
    // After e4 the three lines give c5 a count of 2 and e5 a count of 1. Two thirds and one third
    // are cut down to 66 and 33.
    EXPECT_EQ(CapturedOutput(ShowBookMoves), " c5 66%, e5 33%\n\n");
}

}  // namespace
