// Building the book from PGN game files.
#pragma once

#include "board/textsink.h"

// "book import FILE [MAXPLY [w|b]]": arguments is the text after the keyword. When
// stopRequested is given and says so, the import ends before its next piece of text: the
// games read until then stay in the book and the totals are printed.
void ImportGames(const char* arguments, const TextSink& out, bool (*stopRequested)() = nullptr);
