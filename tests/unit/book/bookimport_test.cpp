// Importing PGN games into the book, and the "book" command.
#include "book/bookimport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/position.h"
#include "book/book.h"
#include "book_support.h"
#include "frontend/bookcommands.h"
#include "frontend/job.h"
#include "frontend/output.h"

using namespace booktest;

namespace {

// Each game has six plies and the two share no position but the start, so a full import gives 1 +
// 6 + 6 = 13 entries. The second game glues its move numbers to the moves.
const char* const TwoGames =
    "[Event \"one\"]\n"
    "[White \"a\"]\n"
    "\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n"
    "\n"
    "[Event \"two\"]\n"
    "\n"
    "1.d4 d5 2.c4 e6 3.Nc3 Nf6 0-1\n";

// Imports the file with the given arguments after its name; returns the standard output.
std::string Import(const ScratchDir& dir, const std::string& text, const std::string& options) {
    std::string path = dir.File("games.pgn");
    WriteFile(path, text);
    std::string arguments = path + options;
    return CapturedOutput([&] { ImportGames(arguments.c_str(), consoleSink); });
}

TEST(ImportGames, TwoGamesWithDefaultDepth) {
    ScratchDir dir;
    ClearBook();
    std::string output = Import(dir, TwoGames, "");
    // A progress report ends in a carriage return and comes as each game begins, before its moves
    // are added: 1 node for the start alone, then 1 + 6 = 7. The closing report ends in a newline
    // and shows 7 + 6 = 13.
    EXPECT_EQ(output, "maxPly = 20\nGames: 1, nodes: 1\rGames: 2, nodes: 7\rGames: 2, nodes: 13\n");
    EXPECT_EQ(CountAfter("e4 e5 Nf3 Nc6 Bb5 a6"), 1);
    EXPECT_EQ(CountAfter("d4 d5 c4 e6 Nc3 Nf6"), 1);
    // Beginning a game does not count the start position, so two games leave it at 1; coming back
    // to it by a move does count, as the long game below shows.
    EXPECT_EQ(CountOf(StartKey()), 1);
    // A second import adds the same positions again.
    Import(dir, TwoGames, "");
    EXPECT_EQ(CountAfter("e4 e5 Nf3"), 2);
    EXPECT_EQ(book.entries.size(), 13u);
}

TEST(ImportGames, MaxPlyCountsHalfMoves) {
    ScratchDir dir;
    ClearBook();
    // The twelve characters end in the G of the first progress report, so no line about one side's
    // moves stands between.
    EXPECT_EQ(Import(dir, TwoGames, " 3").substr(0, 12), "maxPly = 3\nG");
    EXPECT_EQ(CountAfter("e4 e5 Nf3"), 1);
    EXPECT_EQ(CountAfter("e4 e5 Nf3 Nc6"), -1);
    // The start and three half-moves of each game: 1 + 3 + 3.
    EXPECT_EQ(book.entries.size(), 7u);
}

TEST(ImportGames, MaxPlyZeroAddsOnlyTheMissingStart) {
    ScratchDir dir;
    // Emptying the map itself, unlike ClearBook, drops the start position too, so the import has
    // to put it back.
    book.entries.clear();
    std::string output = Import(dir, TwoGames, " 0");
    // Both progress reports say 0 nodes, so the start is added after the last game but before the
    // closing report. Games are counted even when the limit keeps their moves out.
    EXPECT_EQ(output, "maxPly = 0\nGames: 1, nodes: 0\rGames: 2, nodes: 0\rGames: 2, nodes: 1\n");
    ASSERT_EQ(book.entries.size(), 1u);
    EXPECT_EQ(CountOf(StartKey()), 1);
    // An existing count of the start stays as it is.
    book.entries[StartKey()] = 5;
    Import(dir, TwoGames, " 0");
    EXPECT_EQ(CountOf(StartKey()), 5);
}

TEST(ImportGames, OneColourOnly) {
    ScratchDir dir;
    ClearBook();
    // Black has just moved here, so an import of White's moves must leave the 4 alone.
    book.entries[KeyAfter("e4 e5")] = 4;
    EXPECT_EQ(Import(dir, TwoGames, " 6 w").substr(0, 30), "maxPly = 6\nwhite's moves only\n");
    for (const char* moves : {"e4", "e4 e5 Nf3", "e4 e5 Nf3 Nc6 Bb5", "d4", "d4 d5 c4 e6 Nc3"})
        EXPECT_EQ(CountAfter(moves), 1) << moves;
    // Positions after the other side's moves are still stored, with a count of 0; an absent
    // position would give -1.
    for (const char* moves : {"e4 e5 Nf3 Nc6", "e4 e5 Nf3 Nc6 Bb5 a6", "d4 d5", "d4 d5 c4 e6"})
        EXPECT_EQ(CountAfter(moves), 0) << moves;
    EXPECT_EQ(CountAfter("e4 e5"), 4);

    ClearBook();
    EXPECT_EQ(Import(dir, TwoGames, " 6 black").substr(0, 30), "maxPly = 6\nblack's moves only\n");
    EXPECT_EQ(CountAfter("e4"), 0);
    EXPECT_EQ(CountAfter("e4 e5"), 1);
    EXPECT_EQ(CountAfter("d4 d5 c4 e6 Nc3 Nf6"), 1);

    ClearBook();
    // A letter that names neither side is ignored without a message, and the moves of both sides
    // count.
    EXPECT_EQ(Import(dir, TwoGames, " 6 x").substr(0, 12), "maxPly = 6\nG");
    EXPECT_EQ(CountAfter("e4"), 1);
    EXPECT_EQ(CountAfter("e4 e5"), 1);
}

TEST(ImportGames, UnreadableMovetextIsSkipped) {
    struct Case {
        const char* name;
        const char* text;
        // Entries expected beyond the seven of the shared game, which are the start and its six
        // plies.
        size_t otherPositions;
    };
    // Each file holds the game 1.e4 c5 2.Nf3 d6 3.d4 cxd4, dressed up differently, after
    // some positions of other games in a few cases.
    const Case cases[] = {
        {"plain", "1. e4 c5 2. Nf3 d6 3. d4 cxd4 *\n", 0},
        {"glued numbers", "1.e4 c5 2.Nf3 d6 3.d4 cxd4\n", 0},
        {"one move a line", "1.\ne4\nc5\n2.\nNf3\nd6\n3.\nd4\ncxd4\n", 0},
        {"annotations and results", "1. e4! c5!? 2. Nf3 $1 d6 3. d4+ cxd4 1/2-1/2\n", 0},
        {"comments",
         "1. e4 {best by test; 1. d4 d5} c5 {the Sicilian\nspans 2. a3 lines} 2. Nf3 "
         "d6 3. d4 cxd4 {a} 0-1\n",
         0},
        {"black move numbers", "1. e4 {x} 1... c5 2. Nf3 {y} 2...d6 3. d4 cxd4\n", 0},
        {"variations",
         "1. e4 c5 (1... e5 2. Nf3 (2. f4 exf4) Nc6) 2. Nf3 (2. c3 d5 (2... Nf6)) "
         "d6 3. d4 cxd4\n",
         0},
        {"rest-of-line comment", "1. e4 c5 ; 2. c3 d5\n2. Nf3 d6 3. d4 cxd4\n", 0},
        {"tags between lines", "[Event \"x\"]\n1. e4 c5\n[Annotator \"y\"]\n2. Nf3 d6 3. d4 cxd4\n",
         0},
        {"carriage returns", "1. e4 c5 2. Nf3\r\n d6 3. d4 cxd4\r\n", 0},
        {"NUL bytes", "1. e4 c5 2. Nf3 d6 3. d4 cxd4\n", 0},
        {"no final newline", "1. e4 c5 2. Nf3 d6 3. d4 cxd4", 0},
        {"moves before the first game", "e4 c5 Nf3 d6 d4 cxd4\n", 0},
        {"lone numbers at line ends", "d4 d5 1\r\ne4 c5 2\nNf3 d6 3\nd4 cxd4\n", 2},
        {"restarted game", "1. d4 d5 2. c4 e6 1. e4 c5 2. Nf3 d6 3. d4 cxd4\n", 4},
    };
    // In the last two cases a move number 1 sends the board back to the start: d4 d5 leaves 2
    // extra positions, d4 d5 c4 e6 leaves 4. Without that reset, e4 would be played on from the
    // earlier moves.
    for (const Case& c : cases) {
        ScratchDir dir;
        ClearBook();
        std::string text = c.text;
        // A NUL in the literal would end the const char* text early, so it is put in afterwards.
        // Index 5 is the space between e4 and c5, so the NUL has to separate the two moves.
        if (std::string(c.name) == "NUL bytes") text[5] = '\0';
        Import(dir, text, "");
        EXPECT_EQ(book.entries.size(), 7 + c.otherPositions) << c.name;
        EXPECT_EQ(CountAfter("e4 c5 Nf3 d6 d4 cxd4"), 1) << c.name;
        EXPECT_EQ(CountOf(StartKey()), 1) << c.name;
    }
}

TEST(ImportGames, TagsOnlyAndEmptyFilesAddNoGame) {
    for (const char* text : {"[Event \"x\"]\n[Site \"y\"]\n", "", "\n\n\n", "1-0\n*\n"}) {
        ScratchDir dir;
        book.entries.clear();
        // The one node is the start, which the import adds by itself; tags or results without
        // moves do not open a game.
        EXPECT_EQ(Import(dir, text, ""), "maxPly = 20\nGames: 0, nodes: 1\n") << text;
        EXPECT_EQ(CountOf(StartKey()), 1);
    }
}

// A game's FEN tag sets its start (as Chess960 games have it); the next game without one starts
// from the standard position again, and a game of another variant is not read.
TEST(ImportGames, GamesFromTheirFenAndOnlyOfOurVariants) {
    const char* chess960 = "bqr1kbnr/ppppp2p/2n2p2/6p1/B1P5/2Q4P/PP1PPPP1/RK2BNRN b GAhc - 1 4";
    std::string text = std::string("[Event \"c960\"]\n[Variant \"Chess960\"]\n[FEN \"") + chess960 +
                       "\"]\n\n4... O-O-O 5. O-O-O e5 *\n\n"
                       "[Event \"two\"]\n\n1. d4 d5 *\n\n"
                       "[Variant \"Crazyhouse\"]\n\n1. e4 e5 2. Nf3 *\n";
    ScratchDir dir;
    ClearBook();
    Import(dir, text, "");
    Position pos;
    SetFromFen(pos, chess960);
    EXPECT_EQ(CountOf(PositionKey(pos)), 1);  // the start, for the book to be probed there
    for (const char* move : {"O-O-O", "O-O-O", "e5"}) {
        Play(pos, move);
        EXPECT_EQ(CountOf(PositionKey(pos)), 1) << move;
    }
    EXPECT_EQ(CountAfter("d4 d5"), 1);
    EXPECT_EQ(CountAfter("e4"), -1);
}

TEST(ImportGames, AGameFromARefusedStartIsLeftOutWithALine) {
    // Two white kings, a placement of seven ranks, a side not to move in check, then no FEN at
    // all: none of these games' moves may be read, from that start or from any other; the
    // game after them counts as always.
    std::string text =
        "[Event \"kings\"]\n[FEN \"3k4/8/8/8/8/8/8/K3K3 w - - 0 1\"]\n\n1. Kb1 Kd7 *\n\n"
        "[Event \"ranks\"]\n[FEN \"3k4/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. Kb1 Kd7 *\n\n"
        "[Event \"check\"]\n[FEN \"3k4/3R4/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. Kb1 Kc8 *\n\n"
        "[Event \"junk\"]\n[FEN \"not a position\"]\n\n1. e4 e5 *\n\n"
        "[Event \"two\"]\n\n1. d4 d5 *\n";
    ScratchDir dir;
    ClearBook();
    std::string output = Import(dir, text, "");
    EXPECT_EQ(output,
              "maxPly = 20\n"
              "game 1 skipped: FEN tag refused (White has more than one king)\n"
              "game 2 skipped: FEN tag refused (the placement is not eight ranks of eight "
              "squares)\n"
              "game 3 skipped: FEN tag refused (the side not to move is in check)\n"
              "game 4 skipped: FEN tag refused (the placement holds a character that is no "
              "piece)\n"
              "Games: 1, nodes: 1\rGames: 1, nodes: 3\n");
    EXPECT_EQ(CountAfter("e4"), -1);
    EXPECT_EQ(CountAfter("d4 d5"), 1);
    EXPECT_EQ(book.entries.size(), 3u);
}

TEST(ImportGames, AGameOfManyHundredPliesIsReadToThePlyLimit) {
    // Knights going out and back: 4 plies a round, 800 plies in all.
    std::string text = "[Event \"long\"]\n\n";
    for (int round = 0; round < 200; ++round) {
        // The move numbers run from 1 to 400, so 1 comes up once and the long game is not
        // restarted midway.
        text += std::to_string(2 * round + 1) + ". Nf3 Nf6 " + std::to_string(2 * round + 2) +
                ". Ng1 Ng8\n";
    }
    text += "1/2-1/2\n\n[Event \"short\"]\n\n1. d4 d5 *\n";
    ScratchDir dir;
    ClearBook();
    Import(dir, text, " 1000");
    // All 200 rounds, each reaching the four positions once.
    EXPECT_EQ(CountAfter("Nf3"), 200);
    EXPECT_EQ(CountAfter("Nf3 Nf6"), 200);
    EXPECT_EQ(CountAfter("Nf3 Nf6 Ng1"), 200);
    // One for the start itself and one for each of the 200 rounds that bring the knights home.
    EXPECT_EQ(CountOf(StartKey()), 201);
    EXPECT_EQ(CountAfter("d4 d5"), 1);
    // The start, three knight positions, and two positions of the short game.
    EXPECT_EQ(book.entries.size(), 6u);
}

TEST(ImportGames, AVeryLongLineIsReadInPieces) {
    // One line of 6000 characters: the first 4095 hold the game's moves, and the rest is a
    // piece of its own still read in the same game.
    std::string text = "1. e4 e5 2. Nf3 Nc6";
    // The moves take 19 characters and 4076 spaces follow, so Bb5 opens the second piece. If that
    // piece began a new game, Bb5 would be illegal, since the e2 pawn still blocks the bishop.
    text += std::string(4095 - text.size(), ' ');
    text += "Bb5 a6" + std::string(6000 - 4095 - 6, ' ') + "\n";
    ScratchDir dir;
    ClearBook();
    Import(dir, text, "");
    EXPECT_EQ(CountAfter("e4 e5 Nf3 Nc6 Bb5 a6"), 1);
}

TEST(ImportGames, MissingFileOrNameChangesNothing) {
    ClearBook();
    EXPECT_EQ(CapturedOutput([] { ImportGames("/nonexistent/games.pgn 10 w", consoleSink); }),
              "can't open /nonexistent/games.pgn\n");
    EXPECT_EQ(CapturedOutput([] { ImportGames("", consoleSink); }), "");
    EXPECT_EQ(CapturedOutput([] { ImportGames("   ", consoleSink); }), "");
    EXPECT_EQ(book.entries.size(), 1u);
}

// Stops once the import has read the given number of pieces of text.
int piecesBeforeStop = 0;
bool StopAfterPieces() {
    return piecesBeforeStop-- <= 0;
}

TEST(ImportGames, AStopEndsTheImportAndKeepsTheGamesRead) {
    ScratchDir dir;
    ClearBook();
    // The first game's tags, its empty line and its movetext, then the stop.
    piecesBeforeStop = 4;
    std::string path = dir.File("games.pgn");
    WriteFile(path, TwoGames);
    std::string output =
        CapturedOutput([&] { ImportGames(path.c_str(), consoleSink, StopAfterPieces); });
    EXPECT_EQ(output, "maxPly = 20\nGames: 1, nodes: 1\rGames: 1, nodes: 7\n");
    EXPECT_EQ(CountAfter("e4 e5 Nf3 Nc6 Bb5 a6"), 1);
    EXPECT_EQ(CountAfter("d4"), -1);
    // An endless file ends as soon as the stop is asked for.
    piecesBeforeStop = 1000;
    EXPECT_EQ(CapturedOutput([] { ImportGames("/dev/zero", consoleSink, StopAfterPieces); }),
              "maxPly = 20\nGames: 0, nodes: 7\n");
}

// Runs the command on a heap copy of exactly the line's length, so that reading past its
// end shows up under the address sanitizer; an import runs as a job, which it waits for.
std::string RunBookCommand(const std::string& line) {
    std::unique_ptr<char[]> copy(new char[line.size() + 1]);
    memcpy(copy.get(), line.c_str(), line.size() + 1);
    return CapturedOutput([&] {
        BookCommand(copy.get());
        AwaitJobEnd();
    });
}

const char* const BookUsage =
    "usage: book clean | import FILE [PLIES [w|b]] | load FILE | save FILE\n";

TEST(BookCommand, OnlyTheCleanLineClearsAndOtherLinesGetTheUsage) {
    for (const char* line : {"book clean x", "book cleanx", "book clea", "book", "book ", "book x",
                             "book lo", "book sav", "book impor"}) {
        ClearBook();
        book.entries[KeyAfter("e4")] = 3;
        EXPECT_EQ(RunBookCommand(line), BookUsage) << line;
        EXPECT_EQ(book.entries.size(), 2u) << line;
    }
    for (const char* line : {"book clean", "book clean ", "book  clean"}) {
        book.entries[KeyAfter("e4")] = 3;
        EXPECT_EQ(RunBookCommand(line), "") << line;
        ASSERT_EQ(book.entries.size(), 1u) << line;
        EXPECT_EQ(CountOf(StartKey()), 1) << line;
    }
}

TEST(BookCommand, TheFileNameIsTheRestOfTheLineAfterTheActionWord) {
    ClearBook();
    EXPECT_EQ(RunBookCommand("book load"), "book load: no file name\n");
    EXPECT_EQ(RunBookCommand("book load "), "book load: no file name\n");
    EXPECT_EQ(RunBookCommand("book loadx"), BookUsage);
    EXPECT_EQ(RunBookCommand("book save"), "book save: no file name\n");
    EXPECT_EQ(RunBookCommand("book savex"), BookUsage);
    EXPECT_EQ(RunBookCommand("book import"), "book import: no file name\n");
    EXPECT_EQ(RunBookCommand("book import "), "book import: no file name\n");
    // The name starts after any run of spaces and runs to the end of the line.
    EXPECT_EQ(RunBookCommand("book load  x y"), "can't open x y\n");
    EXPECT_EQ(RunBookCommand("book  import /nonexistent.pgn 4"), "can't open /nonexistent.pgn\n");
    EXPECT_EQ(RunBookCommand("book import /tmp"), "can't open /tmp\n");
    EXPECT_EQ(book.entries.size(), 1u);
}

TEST(BookCommand, ImportSaveCleanLoad) {
    ScratchDir dir;
    WriteFile(dir.File("games.pgn"), TwoGames);
    std::string bin = dir.File("my book.bin");
    ClearBook();
    std::string imported = RunBookCommand("book import " + dir.File("games.pgn") + " 4");
    EXPECT_EQ(imported, "maxPly = 4\nGames: 1, nodes: 1\rGames: 2, nodes: 5\rGames: 2, nodes: 9\n");
    auto built = book.entries;
    EXPECT_EQ(RunBookCommand("book save " + bin), "writing " + bin + "...\n");
    EXPECT_EQ(RunBookCommand("book clean"), "");
    EXPECT_EQ(RunBookCommand("book load " + bin), bin + ": 9 nodes\n");
    built[StartKey()] += 1;
    EXPECT_EQ(book.entries, built);
    std::string nowhere = dir.File("none/x.bin");
    EXPECT_EQ(
        RunBookCommand("book save " + nowhere),
        "writing " + nowhere + "...\ncan't write " + nowhere + ": No such file or directory\n");
}

}  // namespace
