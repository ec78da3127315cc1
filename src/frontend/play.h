// The engine's own moves and open-ended analysis: the front end's side of a search. It
// probes the book, runs the deepening loop, then announces and plays the move.
#pragma once

#include <atomic>

#include "board/position.h"
#include "search/searchhooks.h"
#include "search/searchrequest.h"

// The opponent's move the pondering search expects (0 when not pondering).
extern std::atomic<Move> expectedReply;

// The hooks through which the searches read input and report while the front end runs.
extern const SearchHooks FrontEndHooks;

// A search of root under the engine's settings: the limits of its next move, the options and
// the words of the last UCI "go", reported by the front end. Its job started the clock as the
// command came.
SearchRequest GameRequest(const Position& root, SearchState kind);
// Starts the job that decides, announces and plays the engine's move in gamePosition, or
// prints the result of a finished game; in xboard mode pondering follows.
void StartThinking();
// The reply that the engine's last line expected, when pos is the position that reply is
// for and the move is legal there; else 0.
Move SuggestedMove(const Position& pos);
// Starts the job that searches gamePosition without limits, one line per iteration, until
// told to stop.
void StartAnalysis();
