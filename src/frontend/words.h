// Words of a command line: texts separated by runs of spaces (only the space character).
#pragma once

#include <string>

// The word at index (0 = the command itself), or the empty text when the line has fewer.
std::string WordAt(const char* line, int index);
