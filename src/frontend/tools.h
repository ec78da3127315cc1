// The commands of the test tools, each run as a job of the command loop: perft, the bench,
// the evaluation symmetry check and the EPD runner. Each receives the whole command line.
#pragma once

void PerftJob(const char* line);
void BenchJob(const char* line);
void MirrorTestJob(const char* line);
// "epdtest <file> [seconds] [confirmations]".
void EpdTestJob(const char* line);
