#include "frontend/bookcommands.h"

#include <cstring>
#include <string>

#include "book/book.h"
#include "book/bookimport.h"
#include "frontend/output.h"
#include "frontend/session.h"

void BookCommand(const char* line) {
    size_t length = strlen(line);
    // The argument starts one character after the keyword; a line ending sooner has none.
    auto argument = [&](size_t offset) { return line + (length >= offset ? offset : length); };
    if (strcmp(line, "book clean") == 0) {
        ClearBook();
    } else if (strncmp(line, "book import", 11) == 0) {
        ImportGames(argument(12), consoleSink);
    } else if (strncmp(line, "book load", 9) == 0) {
        LoadBookFile(argument(10), consoleSink);
    } else if (strncmp(line, "book save", 9) == 0) {
        SaveBookFile(argument(10), consoleSink);
    }
}

void ShowBookMoves() {
    std::string text;
    ProbeBook(session.game, text);
    Output(" %s\n\n", text.c_str());
}
