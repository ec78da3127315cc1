// The console commands of the opening book: "book ..." and "bk".
#pragma once

// The whole "book ..." command line, without its newline.
void BookCommand(const char* line);
// "bk": the book moves of the game position with their shares.
void ShowBookMoves();
