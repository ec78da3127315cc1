// What a line read while a job runs does, one table per kind of job: answered at once,
// stopping the job (and how), changing it, held for the loop to run after the job, or
// dropped. Lines read after a held line that starts work wait for that work, in order. At
// the end of input a job that only a line would end is ended as that line ends it; any
// other runs to its end.
#pragma once

#include "frontend/input.h"

// Serves one line during the running job (nullptr: the end of input). False when the job
// takes no more lines, or a held line holds the later ones back: the line waits for the
// loop. A "quit" ends the program here.
bool ServeDuringJob(const InputLine* line);
