#include "search/strength.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search_fixture.h"

namespace {

class Throttle : public ::testing::Test {
   protected:
    void SetUp() override { BeginTestSearch(NotSearching); }
    void TearDown() override { EndTestSearch(); }
};

// Makes a search of the kind, held to nps nodes a second under those limits, the one in
// progress.
void AdoptLimited(SearchState kind, int32_t nps, int32_t timeBudget = 0, int32_t hardMs = 0) {
    SearchRequest request;
    request.kind = kind;
    request.strength = {true, nps};
    request.limits.timeBudget = timeBudget;
    request.limits.hardMs = request.limits.softMs = hardMs;
    AdoptRequest(request);
}

// Counts nodes through the throttle as the search does, for about the given time.
double ThrottledNodesPerSecond(int32_t runMs) {
    MainSearchThread().nodes = 0;
    StartSearchClock();
    while (ElapsedMs() < runMs) {
        ++MainSearchThread().nodes;
        ThrottleSpeed(MainSearchThread());
    }
    return double(MainSearchThread().nodes) * 1000.0 / ElapsedMs();
}

// How often this thread has given up the processor of its own accord: a sleep does, being
// preempted on a loaded machine does not, so "it did not sleep" needs no bound on the time.
long VoluntarySwitches() {
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

}  // namespace

TEST(StrengthFromElo, FollowsTheRatingTable) {
    struct Case {
        int elo;
        int32_t nps;
    } cases[] = {
        {1200, 1124},    {1500, 6324},      {1800, 35565},          {2100, 200000},
        {2400, 1124682}, {2500, 2000000},   {1700, 20000},          {0, 1},
        {-2000, 0},      {6000, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NpsForElo(c.elo), c.nps) << c.elo;
    }
}

TEST(SleepMs, AdvancesTheSearchClock) {
    StartSearchClock();
    SleepMs(300);
    int32_t elapsed = ElapsedMs();
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 1300);
    long switches = VoluntarySwitches();
    SleepMs(0);
    SleepMs(-5);
    EXPECT_EQ(VoluntarySwitches(), switches);
}

TEST_F(Throttle, HoldsTheTargetSpeed) {
    AdoptLimited(Analyzing, Infinity);
    double nps = ThrottledNodesPerSecond(1000);
    // The throttle never runs ahead of the schedule by more than a millisecond's nodes.
    EXPECT_LE(nps, Infinity * 1.02);
    EXPECT_GE(nps, Infinity * 0.5);
}

TEST_F(Throttle, SleepNeverPassesTheHardLimit) {
    struct Case {
        int32_t timeBudget, hardMs;
    } cases[] = {{5000, 300}, {0, 300}};  // a clock game, and the default limits without one
    for (const Case& c : cases) {
        // Every node is a second ahead of an unreachable schedule.
        AdoptLimited(Thinking, 1, c.timeBudget, c.hardMs);
        MainSearchThread().nodes = 1000;
        StartSearchClock();
        ThrottleSpeed(MainSearchThread());
        ThrottleOutput(MainSearchThread());
        int32_t elapsed = ElapsedMs();
        EXPECT_GE(elapsed, c.hardMs - 5) << c.timeBudget;
        EXPECT_LT(elapsed, c.hardMs + 200) << c.timeBudget;
        // Past the hard limit a node does not sleep at all.
        long switches = VoluntarySwitches();
        ThrottleSpeed(MainSearchThread());
        EXPECT_EQ(VoluntarySwitches(), switches) << c.timeBudget;
    }
}

TEST_F(Throttle, SpeedOfZeroOrBelowIsTheSlowestSpeed) {
    for (int32_t nps : {0, -1000}) {
        AdoptLimited(Thinking, nps, 0, 200);
        MainSearchThread().nodes = 3;
        StartSearchClock();
        ThrottleSpeed(
            MainSearchThread());  // three nodes at one node per second, cut at the hard limit
        int32_t elapsed = ElapsedMs();
        EXPECT_GE(elapsed, 195) << nps;
        EXPECT_LT(elapsed, 500) << nps;
    }
}

TEST_F(Throttle, StopRequestEndsASleep) {
    AdoptLimited(Analyzing, 1);
    sharedSearch.stop = StopAbort;
    MainSearchThread().nodes = 100;
    StartSearchClock();
    long switches = VoluntarySwitches();
    ThrottleSpeed(MainSearchThread());
    ThrottleOutput(MainSearchThread());
    EXPECT_EQ(VoluntarySwitches(), switches);
}

TEST_F(Throttle, OutputThrottleWaitsOnlyInTheSecondHalfOfTheBudget) {
    AdoptLimited(Thinking, 1000, 10000, 3000);
    MainSearchThread().nodes = 100;  // 100 ms ahead, but 100 ms is far below half the budget
    StartSearchClock();
    long switches = VoluntarySwitches();
    ThrottleOutput(MainSearchThread());
    EXPECT_EQ(VoluntarySwitches(), switches);
    AdoptLimited(Thinking, 1000);  // without a clock it always waits
    StartSearchClock();
    ThrottleOutput(MainSearchThread());
    EXPECT_GE(ElapsedMs(), 95);
}
