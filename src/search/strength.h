// Playing-strength limit: the search sleeps to hold a target speed.
#pragma once

#include <cstdint>

struct SearchThread;

// The speed that plays at about the given rating.
int32_t NpsForElo(int elo);
void SleepMs(int64_t ms);
// Called at every node and root move while the search in progress limits its strength.
void ThrottleSpeed(const SearchThread& thread);
// Run before an iteration is reported, while the search limits its strength.
void ThrottleOutput(const SearchThread& thread);
