// A thread's node count, which other threads read while it searches.
#pragma once

#include <atomic>
#include <cstdint>

// A count that only its own thread writes while others read it now and then. The owner
// counts in a plain word and publishes it every 1024 nodes: an atomic 64-bit word costs a
// memory round trip per node on 32-bit processors, and the readers (the main search summing
// the helpers at its polls) need no closer figure. The owner publishes the last figure when
// its search ends.
struct NodeCount {
    static constexpr uint64_t PublishEvery = 1024;
    uint64_t own = 0;
    std::atomic<uint64_t> published{0};
    // The owner's figure: for its own thread, or for others once its search has ended.
    operator uint64_t() const { return own; }
    NodeCount& operator=(uint64_t n) {
        own = n;
        Publish();
        return *this;
    }
    NodeCount& operator++() {
        if (++own % PublishEvery == 0) Publish();
        return *this;
    }
    NodeCount& operator--() {
        --own;
        return *this;
    }
    void Publish() { published.store(own, std::memory_order_relaxed); }
    // The figure for other threads while the owner searches.
    uint64_t Published() const { return published.load(std::memory_order_relaxed); }
};
