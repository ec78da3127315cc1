// Where the code below the front end writes its text: the front end passes one in, so that
// only it knows of standard output, the log and the protocol.
#pragma once

#include <cstdarg>
#include <string>

struct TextSink {
    void (*write)(const char* text);
    // Bold on or off, where the sink can show it.
    void (*highlight)(bool on);
};

// printf-style text to the sink.
void Print(const TextSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

// vprintf's text appended to text: the one formatter of the sinks and of the front end's
// output.
void AppendFormatted(std::string& text, const char* format, va_list args);
