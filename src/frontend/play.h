// The engine's own moves and open-ended analysis: the front end's side of a search. The
// loop builds each search's request from the session; the job probes the book, runs the
// deepening loop and announces the move, which the session takes as the job is collected.
#pragma once

#include "board/position.h"
#include "search/searchhooks.h"
#include "search/searchrequest.h"

// The hooks through which the searches read input and report while the front end runs.
extern const SearchHooks FrontEndHooks;

// A search of root under the session's settings: the limits of its next move, the options
// and the words of the last UCI "go", reported by the front end. Its job starts the clock as
// the command comes.
SearchRequest GameRequest(const Position& root, SearchState kind);
// Starts the job that decides and announces the engine's move in the game, or prints the
// result of a finished game; in xboard mode pondering follows.
void StartThinking();
// The reply that the engine's last line expected, when pos is the position that reply is
// for and the move is legal there; else 0.
Move SuggestedMove(const Position& pos);
// Starts the job that searches the game position without limits, one line per iteration,
// until told to stop.
void StartAnalysis();
// A move entered for the game: made, and answered unless in force mode.
void PlayEnteredMove(const char* line, Move move);
// A line that reads as a move but is none of the game position.
void RefuseMove(const char* line);
// "go": leave force mode and move for the side to move, under the UCI words of the line.
void GoCommand(const char* line);
void AnalyzeCommand(const char* line);
