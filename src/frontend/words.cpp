/*
 * Scans from the line's start on each call, skipping runs of spaces until it reaches the word at
 * index.
 */
#include "frontend/words.h"

std::string WordAt(const char* line, int index) {
    const char* p = line;
    for (int i = 0;; ++i) {
        while (*p == ' ') ++p;
        if (*p == '\0') return std::string();
        const char* start = p;
        while (*p != ' ' && *p != '\0') ++p;
        if (i == index) return std::string(start, p);
    }
}
