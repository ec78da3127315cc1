// Standard input: read in blocks as it arrives, cut into lines and kept in order until the
// command loop takes them. The only place that reads it.
#pragma once

#include <deque>
#include <string>

// A line longer than this less one arrives in pieces of that length, each taken as a line
// of its own, except a "position" line, which a UCI interface sends whole however long the
// game is. A line's carriage returns before its newline are cut off, a tab or a NUL byte is
// read as a space, and the spaces before its first word are left out: words are separated
// by any run of spaces and tabs, as UCI allows.
constexpr int LineBufferSize = 4096;

struct InputLine {
    std::string text;      // without its newline
    bool newline = false;  // it ended with one (the last line of the input may not)
    bool logged = false;   // already written to the log
};

// Notes whether standard input is a pipe (no highlighting, no SIGINT) and unbuffers standard
// output; before anything is printed.
void InitInput();
// True when standard input is a pipe, not a terminal.
bool InputIsPipe();
// Waits until standard input has something to read or wakeFd (when not -1) is readable,
// then reads what is waiting into the queue. Once the input has ended it waits for wakeFd
// alone, or not at all.
void WaitForInput(int wakeFd);
// True when a line is waiting in the queue.
bool InputLineWaiting();
// The next waiting line, logged as it is taken.
InputLine TakeInputLine();
// Puts lines back in front of the queue, in their order.
void PutBackInputLines(std::deque<InputLine>& lines);
// True once the end of standard input has been read (lines may still wait in the queue).
bool InputEnded();
