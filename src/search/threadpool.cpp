#include "search/threadpool.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/busymoves.h"
#include "search/ordering.h"
#include "search/tt.h"

namespace {

struct Helper {
    SearchThread record;
    std::thread thread;
    bool leave = false;  // set under the lock to end the thread
    // The number of the last search it joined; a new helper waits for the next one.
    uint64_t searched = 0;
};

struct Pool {
    std::vector<std::unique_ptr<Helper>> helpers;
    std::mutex mutex;
    std::condition_variable searchStarted, helperFinished;
    // Counts the searches started, so that a helper wakes once for each.
    uint64_t searchNumber = 0;
    int helpersSearching = 0;
    const Position* root = nullptr;
};

// Never destroyed: the helpers still wait on it when the program exits.
Pool& pool = *new Pool;

void HelperLoop(Helper* helper) {
    ClearPawnTable(helper->record.pawnTable);
    std::unique_lock<std::mutex> lock(pool.mutex);
    for (;;) {
        pool.searchStarted.wait(
            lock, [&] { return helper->leave || pool.searchNumber != helper->searched; });
        if (helper->leave) return;
        helper->searched = pool.searchNumber;
        const Position& root = *pool.root;
        lock.unlock();
        IterativeDeepening(helper->record, root);
        helper->record.nodes.Publish();
        helper->record.tbHits.Publish();
        lock.lock();
        if (--pool.helpersSearching == 0) pool.helperFinished.notify_all();
    }
}

SearchResult SearchOnAllThreads(SearchThread& main, const Position& root) {
    if (pool.helpers.empty()) return IterativeDeepening(main, root);
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        for (const std::unique_ptr<Helper>& helper : pool.helpers) {
            ResetThread(helper->record);
            ClearHistory(helper->record.ordering);
        }
        pool.root = &root;
        shareWork = true;
        pool.helpersSearching = int(pool.helpers.size());
        ++pool.searchNumber;
    }
    pool.searchStarted.notify_all();
    SearchResult result = IterativeDeepening(main, root);
    // The helpers stop on a request of their own, which then goes, unless the front end has
    // asked for a stop meanwhile.
    StopRequest none = NoStop;
    bool stoppedHelpers =
        result.ended == NoStop && sharedSearch.stop.compare_exchange_strong(none, StopHelpers);
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.helperFinished.wait(lock, [] { return pool.helpersSearching == 0; });
    }
    shareWork = false;
    StopRequest helpers = StopHelpers;
    if (stoppedHelpers) sharedSearch.stop.compare_exchange_strong(helpers, NoStop);
    main.helperNodes = HelperNodes();
    return result;
}

}  // namespace

int MaxThreadCount() {
    return std::max(64, int(std::thread::hardware_concurrency()));
}

void SetThreadCount(int count) {
    std::vector<std::unique_ptr<Helper>>& helpers = pool.helpers;
    size_t wanted = size_t(std::clamp(count, 1, MaxThreadCount()) - 1);
    if (wanted < helpers.size()) {
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            for (size_t i = wanted; i < helpers.size(); ++i) helpers[i]->leave = true;
        }
        pool.searchStarted.notify_all();
        for (size_t i = wanted; i < helpers.size(); ++i) helpers[i]->thread.join();
        helpers.resize(wanted);
    }
    while (helpers.size() < wanted) {
        helpers.push_back(std::make_unique<Helper>());
        Helper* helper = helpers.back().get();
        helper->record.index = int(helpers.size());
        helper->searched = pool.searchNumber;
        helper->thread = std::thread(HelperLoop, helper);
    }
    sharedSearch.helperNodes.clear();
    sharedSearch.helperTbHits.clear();
    for (const std::unique_ptr<Helper>& helper : helpers) {
        sharedSearch.helperNodes.push_back(&helper->record.nodes);
        sharedSearch.helperTbHits.push_back(&helper->record.tbHits);
    }
}

SearchResult RunSearch(const SearchRequest& request) {
    AdoptRequest(request);
    SearchThread& main = MainSearchThread();
    ResetSearch(main);
    if (request.clearTable) ClearHash();
    ClearHistory(main.ordering);
    // Emptying a large table takes longer than a short search's time.
    if (!request.clockStarted) StartSearchClock();
    return SearchOnAllThreads(main, request.root);
}
