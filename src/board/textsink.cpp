#include "board/textsink.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void Print(const TextSink& sink, const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length >= int(sizeof small)) {
        std::string text(size_t(length) + 1, '\0');
        vsnprintf(&text[0], text.size(), format, copy);
        sink.write(text.c_str());
    } else if (length > 0) {
        sink.write(small);
    }
    va_end(copy);
}
