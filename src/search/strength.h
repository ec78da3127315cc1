// Playing-strength limit: the search sleeps to hold a target speed.
#pragma once

#include <cstdint>

struct SearchThread;

extern bool limitStrength;
extern int32_t npsLimit;

void SetStrengthFromElo(int elo);
void SleepMs(int64_t ms);
// Called at every node and root move while limitStrength is set.
void ThrottleSpeed(const SearchThread& thread);
// Run before an iteration is reported, while limitStrength is set.
void ThrottleOutput(const SearchThread& thread);
