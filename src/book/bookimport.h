// Building the book from PGN game files, and the "book" console command.
#pragma once

// "book import FILE [MAXPLY [w|b]]": arguments is the text after the keyword.
void ImportGames(const char* arguments);
// The whole "book ..." command line, without its newline.
void BookCommand(const char* line);
