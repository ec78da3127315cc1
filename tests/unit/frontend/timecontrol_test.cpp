#include "frontend/timecontrol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/position.h"
#include "frontend/commandloop.h"
#include "frontend/session.h"
#include "frontend/xboard.h"
#include "search/driver.h"
#include "search/searchstate.h"

namespace {

void ExpectLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
                  int32_t softMs, const std::string& context) {
    EXPECT_EQ(session.nextMove.timeBudget, timeBudget) << context;
    EXPECT_EQ(session.nextMove.depthLimit, depthLimit) << context;
    EXPECT_EQ(session.nextMove.nodeLimit, nodeLimit) << context;
    EXPECT_EQ(session.nextMove.hardMs, hardMs) << context;
    EXPECT_EQ(session.nextMove.softMs, softMs) << context;
}

// The limits of the clock settings left by the xboard commands and the pure budget alike.
void TimeBudget(int32_t remainingMs, int32_t movesToGo) {
    session.nextMove = ClockLimits(session.clock, remainingMs, movesToGo);
}

class TimeControl : public ::testing::Test {
   protected:
    void SetUp() override { ResetSession(session); }
    void TearDown() override { ResetSession(session); }
};

}  // namespace

TEST_F(TimeControl, BudgetIsATwentiethPlusAnAffordableIncrement) {
    struct Case {
        int32_t remaining, increment, hard, soft;
    } cases[] = {
        {60000, 0, 3000, 1500},
        {60000, 2000, 5000, 2500},
        {3000, 1000, 1150, 575},
        {2000, 2000, 100, 50},
        {1020, 0, 51, 25},
        // Below 20 move overheads (800 ms) the ceiling cuts the twentieth: a tenth of what
        // is left after ten overheads.
        {500, 0, 10, 5},
    };
    for (const Case& c : cases) {
        session.clock.incrementMs = c.increment;
        TimeBudget(c.remaining, 0);
        ExpectLimits(c.remaining, 0, 0, c.hard, c.soft,
                     std::to_string(c.remaining) + "+" + std::to_string(c.increment));
    }
}

TEST_F(TimeControl, NearlyEmptyClockStillHasATimeLimit) {
    // Below 20 ms the twentieth is 0, which would mean a search without any time limit.
    for (int32_t remaining : {19, 1, 0, -500}) {
        // A negative clock gets the same shortest limits as an empty one, while timeBudget keeps
        // the number that was passed.
        TimeBudget(remaining, 0);
        ExpectLimits(remaining, 0, 0, MinimumBudgetMs, MinimumBudgetMs, std::to_string(remaining));
    }
    TimeBudget(30, 0);  // 1 ms hard, and the soft half would be 0
    ExpectLimits(30, 0, 0, 1, MinimumBudgetMs, "30");
}

TEST_F(TimeControl, HugeClockAndIncrementDoNotOverflow) {
    session.clock.incrementMs = INT32_MAX;
    TimeBudget(INT32_MAX, 0);
    ExpectLimits(INT32_MAX, 0, 0, INT32_MAX / 20, INT32_MAX / 40, "max");
    TimeCommand("time 2147483647");
    EXPECT_EQ(session.nextMove.timeBudget, INT32_MAX);
    LimitCommand("limit 40 5 99999999999");
    EXPECT_EQ(session.clock.incrementMs, INT32_MAX);
}

TEST_F(TimeControl, TimeCommandReadsCentiseconds) {
    TimeCommand("time 6000");
    ExpectLimits(60000, 0, 0, 3000, 1500, "time 6000");
    TimeCommand("ti 200");
    ExpectLimits(2000, 0, 0, 100, 50, "ti 200");
    session.nextMove = MoveLimits(1, 2, 3, 4, 5);
    TimeCommand("time");
    ExpectLimits(1, 2, 3, 4, 5, "time without a number changes nothing");
    TimeCommand("time abc");
    ExpectLimits(0, 0, 0, MinimumBudgetMs, MinimumBudgetMs, "time abc reads 0");
}

TEST_F(TimeControl, LimitTakesTheFourthWordAsIncrement) {
    session.clock.incrementMs = 700;
    LimitCommand("limit 40 5");
    EXPECT_EQ(session.clock.incrementMs, 700);
    LimitCommand("limit 40 5 3");
    EXPECT_EQ(session.clock.incrementMs, 3000);
    LimitCommand("limit  40   5  2");  // runs of spaces separate like one
    EXPECT_EQ(session.clock.incrementMs, 2000);
}

TEST_F(TimeControl, FixedTimeAndNodesReplaceTheTimeLimits) {
    StCommand("st 2.5");
    ExpectLimits(2500, 0, 0, 2500, 2500, "st 2.5");
    StCommand("st 1e30");
    ExpectLimits(INT32_MAX, 0, 0, INT32_MAX, INT32_MAX, "st saturates");
    SnCommand("sn 5000000000");
    ExpectLimits(0, 0, 5000000000ULL, 0, 0, "sn");
    SdCommand("sd 7");
    ExpectLimits(0, 7, 5000000000ULL, 0, 0, "sd keeps the node limit");
    // 0 sets no limit; a negative time or count, which would wrap, is the least there is.
    struct Least {
        void (*handler)(const char*);
        const char* line;
        SearchLimits limits;
    } least[] = {
        {StCommand, "st 0", {0, 0, 0, 0, 0}},
        {StCommand, "st -3", {1, 0, 0, 1, 1}},
        {SnCommand, "sn 0", {0, 0, 0, 0, 0}},
        {SnCommand, "sn -99999999999", {0, 0, 1, 0, 0}},
        {SdCommand, "sd 0", {0, 0, 0, 0, 0}},
        {SdCommand, "sd 99999999999", {0, INT32_MAX, 0, 0, 0}},
    };
    for (const Least& l : least) {
        ResetSession(session);
        session.nextMove = MoveLimits(0, 0, 0, 0, 0);
        l.handler(l.line);
        ExpectLimits(l.limits.timeBudget, l.limits.depthLimit, l.limits.nodeLimit, l.limits.hardMs,
                     l.limits.softMs, l.line);
    }
    ResetSession(session);
    struct Missing {
        void (*handler)(const char*);
        const char* line;
    } missing[] = {{SdCommand, "sd"}, {StCommand, "st"}, {SnCommand, "sn"}, {SdCommand, "sd  "}};
    for (const Missing& m : missing) {
        session.nextMove = MoveLimits(1, 2, 3, 4, 5);
        m.handler(m.line);
        ExpectLimits(1, 2, 3, 4, 5, m.line);
    }
}

// xboard sends "level" or "st", then "sd", and "time" before every move: the depth holds under
// any clock, and under "st" the clock is the move's own time, less the move's overhead.
TEST_F(TimeControl, DepthAndFixedTimeHoldUnderTheClock) {
    struct Case {
        std::vector<const char*> lines;
        int32_t timeBudget, depth, hard, soft;
    } cases[] = {
        {{"sd 4", "time 6000"}, 60000, 4, 3000, 1500},
        {{"time 6000", "sd 4"}, 60000, 4, 3000, 1500},
        {{"level 40 5 0", "sd 4", "time 30000"}, 300000, 4, 7142, 3571},
        {{"st 3", "time 300"}, 2960, 0, 2960, 2960},
        {{"st 3", "sd 4", "time 300"}, 2960, 4, 2960, 2960},
        {{"st 3", "time 100000"}, 3000, 0, 3000, 3000},
        {{"st 3", "time 2"}, 1, 0, 1, 1},
        {{"st 3", "level 0 1 0", "time 6000"}, 60000, 0, 3000, 1500},
        {{"st 3", "sn 1000", "time 6000"}, 60000, 0, 3000, 1500},
        {{"st 0", "time 6000"}, 60000, 0, 3000, 1500},
        {{"sd 4", "new", "time 6000"}, 60000, 0, 3000, 1500},
    };
    for (const Case& c : cases) {
        std::string context;
        for (const char* line : c.lines) {
            ExecuteLine(line);
            context += std::string(line) + "; ";
        }
        ExpectLimits(c.timeBudget, c.depth, 0, c.hard, c.soft, context);
        ExecuteLine("new");
        ExecuteLine("level 0 0 0");
    }
}

TEST(TimeExtension, OnlyWhenTheClockHoldsMoreThanTenHardLimits) {
    // In this struct the soft limit stands before the hard one, the reverse of SetLimits. The
    // clock of 60000 exceeds 10 * 3000, so both limits grow by 1500, half the hard limit.
    SearchLimits limits = {60000, 0, 0, 1500, 3000};
    EXPECT_TRUE(ExtendTimeAfterFailure(limits));
    EXPECT_EQ(limits.hardMs, 4500);
    EXPECT_EQ(limits.softMs, 3000);

    limits = {20000, 0, 0, 1000, 2000};  // exactly ten hard limits: no extension
    EXPECT_FALSE(ExtendTimeAfterFailure(limits));
    EXPECT_EQ(limits.hardMs, 2000);
    EXPECT_EQ(limits.softMs, 1000);

    limits = {0, 5, 0, 0, 0};  // no clock
    EXPECT_FALSE(ExtendTimeAfterFailure(limits));

    // Here the clock equals the hard limit, so it can never hold ten of them and a fixed move time
    // is not stretched.
    limits = {2500, 0, 0, 2500, 2500};  // a fixed move time
    EXPECT_FALSE(ExtendTimeAfterFailure(limits));

    // Ten times the hard limit is 2147483630, just below the clock, so the extension goes ahead
    // and the soft limit must saturate instead of overflowing.
    limits = {INT32_MAX, 0, 0, INT32_MAX - 5, INT32_MAX / 10 - 1};
    EXPECT_TRUE(ExtendTimeAfterFailure(limits));
    EXPECT_EQ(limits.softMs, INT32_MAX);
}

TEST_F(TimeControl, LevelReadsMovesBaseAndIncrement) {
    struct Case {
        const char* line;
        int32_t moves, increment, timeBudget;
    } cases[] = {
        {"level 40 5 0", 40, 0, 300000},
        {"level 40 0:30 0", 40, 0, 30000},
        {"level 0 2:05 0.5", 0, 500, 125000},
        {"level 0 1 2", 0, 2000, 60000},
        {"level  30  10:00  1.25", 30, 1250, 600000},
        // No base: the limits stay as they are, only moves and increment are taken.
        {"level 40 0 0", 40, 0, 7},
    };
    for (const Case& c : cases) {
        session.nextMove = MoveLimits(7, 7, 7, 7, 7);
        LevelCommand(c.line);
        EXPECT_EQ(session.clock.movesPerSession, c.moves) << c.line;
        EXPECT_EQ(session.clock.incrementMs, c.increment) << c.line;
        EXPECT_EQ(session.nextMove.timeBudget, c.timeBudget) << c.line;
    }
    session.clock.movesPerSession = 5;
    LevelCommand("level 40 5");
    EXPECT_EQ(session.clock.movesPerSession, 5);  // three numbers or nothing
    session.clock.movesPerSession = 0;
}

TEST_F(TimeControl, MovesToTheControlShareTheClock) {
    Position saved = session.game;
    session.clock.movesPerSession = 40;
    struct Case {
        const char* fen;
        int32_t movesToGo;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 40},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 40},
        {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 40", 1},
        {"8/8/8/4k3/8/8/4P3/4K3 b - - 0 40", 1},
        {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 41", 40},
        {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 60", 21},
    };
    for (const Case& c : cases) {
        SetFromFen(session.game, c.fen);
        EXPECT_EQ(MovesToNextControl(session.clock, session.game), c.movesToGo) << c.fen;
        TimeCommand("time 3000");  // 30 s among the moves to go and two more
        EXPECT_EQ(session.nextMove.hardMs, 30000 / (c.movesToGo + 2)) << c.fen;
    }
    session.clock.movesPerSession = 0;
    EXPECT_EQ(MovesToNextControl(session.clock, session.game), 0);
    session.game = saved;
}

TEST_F(TimeControl, NoMoveTakesMoreThanItsShareOfTheClock) {
    // Remaining clock, increment and moves to go, and the ceiling that neither the budget nor
    // the time added after failed iterations passes: the increment and a tenth of the clock
    // less ten move overheads (an even share among the moves to go and one more, less their
    // overheads, when fewer).
    struct Case {
        int32_t remaining, increment, movesToGo, ceiling;
    } cases[] = {
        {60000, 0, 0, 5960},     {60000, 2000, 0, 7960}, {300, 0, 0, 1},
        {60000, 0, 40, 5960},    {60000, 0, 3, 14970},   {60000, 0, 1, 29980},
        {60000, 2000, 1, 31980}, {1500, 1000, 0, 110},  // the clock cannot pay the increment
    };
    for (const Case& c : cases) {
        session.clock.incrementMs = c.increment;
        TimeBudget(c.remaining, c.movesToGo);
        std::string context = std::to_string(c.remaining) + "+" + std::to_string(c.increment) +
                              "/" + std::to_string(c.movesToGo);
        EXPECT_EQ(session.nextMove.ceilingMs, c.ceiling) << context;
        EXPECT_LE(session.nextMove.hardMs, c.ceiling) << context;
        for (int failures = 0; failures < 10; ++failures) ExtendTimeAfterFailure(session.nextMove);
        EXPECT_LE(session.nextMove.hardMs, c.ceiling) << context;
        EXPECT_LE(session.nextMove.softMs, session.nextMove.hardMs) << context;
    }
}

// The README's example, 5 min + 2 s with 315.31 s left: each failed iteration extends the
// limits by half the hard limit in force, until the ceiling or the ten-hard-limits rule stops it.
TEST_F(TimeControl, FailedIterationsExtendUpToTheCeiling) {
    session.clock.incrementMs = 2000;
    TimeBudget(315310, 0);
    struct Step {
        bool extended;
        int32_t hard, soft;
    } steps[] = {{true, 26647, 17764}, {true, 33491, 24608}, {false, 33491, 24608}};
    SearchLimits& limits = session.nextMove;
    EXPECT_EQ(limits.hardMs, 17765);
    EXPECT_EQ(limits.softMs, 8882);
    EXPECT_EQ(limits.ceilingMs, 33491);
    for (const Step& step : steps) {
        EXPECT_EQ(ExtendTimeAfterFailure(limits), step.extended);
        EXPECT_EQ(limits.hardMs, step.hard);
        EXPECT_EQ(limits.softMs, step.soft);
    }
}

TEST_F(TimeControl, MoveOverheadIsNeverPlannedFor) {
    int32_t saved = session.clock.moveOverheadMs;
    session.clock.moveOverheadMs = 500;
    TimeBudget(1000, 1);  // half of the usable 500 ms
    EXPECT_EQ(session.nextMove.hardMs, 250);
    TimeBudget(400, 1);  // nothing usable: the shortest answer
    EXPECT_EQ(session.nextMove.hardMs, MinimumBudgetMs);
    session.clock.moveOverheadMs = saved;
}
