// The commands of the diagnostics (beside the book's in bookcommands.h). Perft, the bench,
// the evaluation symmetry check and the EPD runner each run as a job of the command loop;
// each command receives the whole line.
#pragma once

void PerftJob(const char* line);
void BenchJob(const char* line);
void MirrorTestJob(const char* line);
// "epdtest <file> [seconds] [confirmations]".
void EpdTestJob(const char* line);
// "bench" on the calling thread: the positions, then "N nodes N nps" as the last line.
void BenchCommand(const char* line);
// "eval": the static evaluation of the game position.
void EvalCommand();
// "list": the pseudo-legal moves of the game position in generation order.
void ListCommand();
// "tb": what the endgame tables say of the game position and of each of its moves.
void TablebaseCommand();
// "load FILE [N]": the game position from line N (from 1) of a position file.
void LoadPositionCommand(const char* line);
