/*
 * Formats printf-style text into a string, which Print hands to the sink in a single write unless
 * it is empty.
 */
#include "board/textsink.h"

#include <cstdio>

void AppendFormatted(std::string& text, const char* format, va_list args) {
    // Most lines fit the small buffer: only a longer one is formatted twice.
    char small[256];
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    int length = vsnprintf(small, sizeof small, format, args);
    if (length >= int(sizeof small)) {
        size_t start = text.size();
        // The extra byte takes vsnprintf's NUL and is cut off again.
        text.resize(start + size_t(length) + 1);
        vsnprintf(&text[start], size_t(length) + 1, format, copy);
        text.resize(start + size_t(length));
    } else if (length > 0) {
        text.append(small, size_t(length));
    }
    va_end(copy);
}

void Print(const TextSink& sink, const char* format, ...) {
    std::string text;
    va_list args;
    va_start(args, format);
    AppendFormatted(text, format, args);
    va_end(args);
    if (!text.empty()) sink.write(text.c_str());
}
