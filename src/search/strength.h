// Playing-strength limit: the search sleeps to hold a target speed.
#pragma once

#include <cstdint>

extern bool limitStrength;
extern int32_t npsLimit;

void SetStrengthFromElo(int elo);
void SleepMs(int64_t ms);
// Called at every node and root move while limitStrength is set.
void ThrottleSpeed();
// Run by the search output before it prints, while limitStrength is set.
void ThrottleOutput();
