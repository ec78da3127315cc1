// Building the book from PGN game files.
#pragma once

#include "board/textsink.h"

// "book import FILE [MAXPLY [w|b]]": arguments is the text after the keyword.
void ImportGames(const char* arguments, const TextSink& out);
