// Shared helpers for the search tests: positions from FEN, moves by their text, played lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/driver.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/threadpool.h"
#include "search/tt.h"

// The search record the tests drive.
inline SearchThread& Thread() {
    return MainSearchThread();
}

// A new empty table.
inline void FreshTable(double hashMegabytes = 16) {
    ResizeHash(hashMegabytes);
    hashAge = 0;
}

// A request of the given kind for root: no limits, no lines reported.
inline SearchRequest RequestFor(const Position& root, SearchState kind = Thinking) {
    SearchRequest request;
    request.root = root;
    request.kind = kind;
    return request;
}

// The search's shared state and the main record as a search in the given state finds them,
// request adopted: no stop asked, no iteration finished, no nodes, no best line, the clock
// started. For the tests that drive the parts of a search by hand; EndTestSearch is what
// they leave behind.
inline SearchThread& BeginTestSearch(SearchState state,
                                     const SearchRequest& request = SearchRequest()) {
    AdoptRequest(request);
    BeginSearch(state);
    ResetSearch(Thread());
    return Thread();
}

// No search and no stop, the settings of a default request, the main record reset.
inline void EndTestSearch() {
    BeginTestSearch(NotSearching);
}

// The deepening loop of the main search alone on request, with the tables as they are. The
// state is NotSearching after.
inline SearchResult DeepenOnMainThread(const SearchRequest& request) {
    SearchResult result = IterativeDeepening(BeginTestSearch(request.kind, request), request.root);
    searchState = NotSearching;
    return result;
}

// Runs request as its job would: no stop asked, the clock started. The state is
// NotSearching after.
inline SearchResult RunRequest(const SearchRequest& request) {
    BeginSearch(request.kind);
    SearchResult result = RunSearch(request);
    searchState = NotSearching;
    return result;
}

// A fresh search state on the given position for the parts of the search: a new empty
// table, cleared ordering tables, the request's limits (none by default).
inline SearchThread& PrepareSearch(const Position& pos, double hashMegabytes = 16,
                                   const SearchRequest& request = SearchRequest()) {
    SearchThread& thread = Thread();
    FreshTable(hashMegabytes);
    BeginTestSearch(NotSearching, request);
    ClearHistory(thread.ordering);
    thread.position = pos;
    return thread;
}

// A game move's search of root on the threads set, to depth, from a fresh table.
inline SearchResult SearchToDepth(const Position& root, int depth, double hashMegabytes = 16) {
    FreshTable(hashMegabytes);
    SearchRequest request = RequestFor(root);
    request.limits.depthLimit = depth;
    return RunRequest(request);
}

inline Position PositionFromFen(const char* fen) {
    Position pos;
    EXPECT_TRUE(SetFromFen(pos, fen)) << fen;
    return pos;
}

// The generated move of pos whose coordinate text is text, 0 if there is none.
inline Move FindMove(const Position& pos, const char* text) {
    MoveList list;
    GenerateAllMoves(list, pos);
    char buffer[8];
    for (int i = 0; i < list.count; i++) {
        if (strcmp(MoveToText(MoveAt(list, i), buffer), text) == 0) return MoveAt(list, i);
    }
    return 0;
}

inline void PlayMoves(Position& pos, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        Move m = FindMove(pos, text);
        ASSERT_NE(m, 0u) << text;
        ASSERT_TRUE(MakeMove(pos, m)) << text;
    }
}

inline std::string LineText(const MoveLine& line) {
    std::string text;
    char buffer[8];
    for (Move m : line) {
        if (!text.empty()) text += ' ';
        text += MoveToText(m, buffer);
    }
    return text;
}
