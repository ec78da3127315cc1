// The loop's command table: the words a line may start with, the abbreviations each takes
// and what each runs.
#pragma once

using CommandHandler = void (*)(const char* line);

struct Command {
    const char* keyword;
    int minLength;
    CommandHandler handler;
    const char* description;  // one line for "help"
    // Running it starts a job (job.h), for which the lines read after it are meant.
    bool startsJob = false;
};

// The command the line's first word selects: the first in the table's order of which it is
// an abbreviation; nullptr for none.
const Command* FindCommand(const char* line);
