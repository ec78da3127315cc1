#include "search/searchrequest.h"

#include <gtest/gtest.h>

#include "search/sharedsearch.h"
#include "search_fixture.h"

namespace {

class Request : public ::testing::Test {
   protected:
    void TearDown() override {
        AdoptRequest(SearchRequest());
        searchState = NotSearching;
        sharedSearch.stop = NoStop;
    }
};

SearchLimits Limits(int32_t hardMs, int32_t softMs, int32_t depth) {
    return {0, depth, 0, softMs, hardMs, 0};
}

}  // namespace

// The ponder hit may come while the job still probes the book, before its search has taken
// the request: the hit's limits, counted from the hit, hold either way, and a search that no
// hit reached keeps the request's and stays pondering.
TEST_F(Request, PonderHitHoldsWhenEverItComes) {
    const SearchLimits requested = Limits(100, 50, 0);
    const SearchLimits game = Limits(3000, 1500, 7);
    enum class Hit { None, BeforeTheSearch, DuringTheSearch };
    struct Case {
        Hit hit;
        SearchState state;
        SearchLimits limits;
    } cases[] = {
        {Hit::None, Pondering, requested},
        {Hit::BeforeTheSearch, Thinking, game},
        {Hit::DuringTheSearch, Thinking, game},
    };
    for (const Case& c : cases) {
        BeginSearch(Pondering);  // as the job does
        SearchRequest request = RequestFor(Position(), Pondering);
        request.limits = requested;
        if (c.hit == Hit::BeforeTheSearch) PonderHit(game);
        AdoptRequest(request);
        if (c.hit == Hit::DuringTheSearch) PonderHit(game);
        const SearchLimits& held = sharedSearch.request.limits;
        EXPECT_EQ(searchState, c.state) << int(c.hit);
        EXPECT_EQ(held.depthLimit, c.limits.depthLimit) << int(c.hit);
        // Counted from the hit, a few milliseconds after the clock started at most.
        EXPECT_GE(held.hardMs, c.limits.hardMs) << int(c.hit);
        EXPECT_LT(held.hardMs, c.limits.hardMs + 100) << int(c.hit);
        EXPECT_GE(held.softMs, c.limits.softMs) << int(c.hit);
        EXPECT_LT(held.softMs, c.limits.softMs + 100) << int(c.hit);
    }
}

// Every other kind sets the state itself, whatever the last job left, and takes its limits.
TEST_F(Request, OtherKindsSetTheirStateAndLimits) {
    for (SearchState kind : {Thinking, Analyzing, EpdTesting}) {
        BeginSearch(Pondering);
        SearchRequest request = RequestFor(Position(), kind);
        request.limits = Limits(250, 250, 3);
        request.mateGoal = 2;
        request.multiPV = 4;
        request.strength = {true, 1000};
        AdoptRequest(request);
        EXPECT_EQ(searchState, kind);
        EXPECT_EQ(sharedSearch.request.limits.hardMs, 250);
        EXPECT_EQ(sharedSearch.request.limits.depthLimit, 3);
        EXPECT_EQ(sharedSearch.request.mateGoal, 2);
        EXPECT_EQ(sharedSearch.request.multiPV, 4);
        EXPECT_TRUE(sharedSearch.request.strength.on);
        EXPECT_EQ(sharedSearch.request.strength.nps, 1000);
        ChangeMultiPv(2);
        EXPECT_EQ(sharedSearch.request.multiPV, 2);
    }
}

// A search asks for nothing it does not name: a bench-like request after one with every
// setting runs one line, without a strength limit or a mate goal, to its depth.
TEST_F(Request, NothingCarriesOverFromTheLastRequest) {
    Position start = PositionFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    SearchRequest loaded = RequestFor(start, Analyzing);
    loaded.multiPV = 3;
    loaded.mateGoal = 1;
    loaded.strength = {true, 1};
    loaded.rootMoves = {FindMove(start, "a2a3")};
    AdoptRequest(loaded);
    FreshTable(2);
    SearchRequest plain = RequestFor(start);
    plain.limits.depthLimit = 3;
    SearchResult result = RunRequest(plain);
    EXPECT_EQ(result.depth, 3);
    EXPECT_EQ(result.ended, StopMove);  // its own stop at the depth
    EXPECT_FALSE(sharedSearch.request.filtered);
    EXPECT_FALSE(sharedSearch.request.strength.on);
    EXPECT_EQ(sharedSearch.request.multiPV, 1);
    EXPECT_EQ(sharedSearch.request.mateGoal, 0);
}

// A job sets MultiPV as it starts and its rules may change it before its search has begun:
// the search keeps the value in force, where a request of the bench or the EPD runner brings
// its own.
TEST_F(Request, AJobsSearchKeepsTheMultiPvInForce) {
    SearchRequest request;
    request.multiPV = 1;
    for (bool inForce : {true, false}) {
        ChangeMultiPv(1);
        request.multiPvInForce = inForce;
        ChangeMultiPv(3);  // a setoption served while the job starts its search
        AdoptRequest(request);
        EXPECT_EQ(sharedSearch.request.multiPV, inForce ? 3 : 1) << inForce;
    }
}
