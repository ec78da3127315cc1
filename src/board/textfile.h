// Reading the engine's files and input lines: a directory is not a file, and a line end is
// a newline with the carriage return that interfaces and editors of other systems put before
// it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// fopen, except that a directory (which Linux opens for reading) gives nullptr with errno
// EISDIR.
FILE* OpenFile(const char* path, const char* mode);
// The length of the first length characters of text without their line end: a newline
// and the carriage returns before it, or carriage returns that end the text.
size_t LengthWithoutLineEnd(const char* text, size_t length);
// Cuts the line end off a text in place.
void StripLineEnd(char* text);
// The next whole line of the file without its line end, NUL bytes read as spaces so that
// they cannot hide the rest of the line. False at the end of the file (or a read error).
bool ReadTextLine(FILE* file, std::string& line);
// The start of the line's word number index: 0 is the line itself, each later word follows
// the next run of spaces. nullptr when the line has no such word.
const char* FindWord(const char* line, int index);
