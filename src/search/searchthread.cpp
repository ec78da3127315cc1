#include "search/searchthread.h"

#include <memory>

#include "search/sharedsearch.h"
#include "search/tt.h"

SearchThread& MainSearchThread() {
    // On the heap: the record is large, and a static one would cost every test binary.
    static const std::unique_ptr<SearchThread> main = [] {
        auto thread = std::make_unique<SearchThread>();
        ClearPawnTable(thread->pawnTable);
        return thread;
    }();
    return *main;
}

void ClearSearchMemory() {
    ClearHash();
    ClearHistory(MainSearchThread().ordering);
}

void ResetSearch(SearchThread& thread) {
    ForgetFinishedIterations();
    ResetThread(thread);
}

void ResetThread(SearchThread& thread) {
    thread.nodes = 0;
    thread.tbHits = 0;
    thread.helperNodes = 0;
    thread.bestLine.clear();
    for (CheckHint& hint : thread.checkHint) hint = CheckUnknown;
}
