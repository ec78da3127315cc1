// The helper threads of the shared-table search. Each runs the same deepening loop on a
// search record of its own over the one transposition table; the main search alone decides
// when to stop, reports and answers. Helpers are started when the count rises, wait between
// searches, and are woken for every search.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/driver.h"
#include "search/searchrequest.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"

// 64, or the number of cores when there are more.
int MaxThreadCount();
// Held between 1 and MaxThreadCount(); ThreadCount() tells it. Only between searches.
void SetThreadCount(int count);

// Searches the request: the deepening loop of the main search, on the caller's thread, with
// every helper beside it, from fresh ordering tables (and a fresh table when asked); returns
// once the helpers have stopped too, with the stop request as the main search left it.
SearchResult RunSearch(const SearchRequest& request);

// The main search's nodes and the helpers'.
inline uint64_t SearchedNodes(const SearchThread& main) {
    return main.nodes + HelperNodes();
}
// Their tablebase hits.
inline uint64_t SearchedTbHits(const SearchThread& main) {
    return main.tbHits + HelperTbHits();
}
