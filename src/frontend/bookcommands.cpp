/*
 * Splits a book command into an action and the rest of its line, then runs the matching book
 * operation. Import goes to a job while the other actions finish before the call returns; anything
 * unrecognised gets the usage line.
 */
#include "frontend/bookcommands.h"

#include <cstring>
#include <string>

#include "board/textfile.h"
#include "book/book.h"
#include "book/bookimport.h"
#include "frontend/job.h"
#include "frontend/output.h"
#include "frontend/session.h"
#include "frontend/words.h"
#include "search/sharedsearch.h"

namespace {

// Handed to the import as its stop test, so any stop request counts.
bool ImportStopped() {
    return sharedSearch.stop != NoStop;
}

}  // namespace

void BookCommand(const char* line) {
    const char* action = FindWord(line, 1);
    // The file name and what follows it: the rest of the line.
    const char* rest = action ? FindWord(action, 1) : nullptr;
    bool takesFile =
        action && (WordIs(action, "import") || WordIs(action, "load") || WordIs(action, "save"));
    // Words after "clean" lead to the usage line, and the book is kept.
    if (action && WordIs(action, "clean") && !rest) {
        ClearBook();
    } else if (takesFile && !rest) {
        Output("book %s: no file name\n", std::string(action, strcspn(action, " ")).c_str());
    } else if (takesFile && WordIs(action, "import")) {
        // A long file (or an endless one) must not keep the loop from its lines.
        StartJob(JobKind::BookImport, [arguments = std::string(rest)] {
            // The job works from its own copy of the arguments, as the caller's line may be gone
            // by then.
            ImportGames(arguments.c_str(), consoleSink, ImportStopped);
            return JobOutcome();
        });
    } else if (takesFile && WordIs(action, "load")) {
        LoadBookFile(rest, consoleSink);
    } else if (takesFile) {
        SaveBookFile(rest, consoleSink);
    } else {
        Output("usage: book clean | import FILE [PLIES [w|b]] | load FILE | save FILE\n");
    }
}

void ShowBookMoves() {
    std::string text;
    ProbeBook(session.game, text);
    Output(" %s\n\n", text.c_str());
}
