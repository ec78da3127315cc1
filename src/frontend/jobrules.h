// What a line read while a job runs does, one table per kind of job: answered at once,
// stopping the job (and how), changing it, held for the loop to run after the job, or
// dropped. The end of input counts as "quit".
#pragma once

#include "frontend/input.h"

// Serves one line during the running job (nullptr: the end of input). False when the job
// takes no more lines: the line waits for the loop. A "quit" ends the program here.
bool ServeDuringJob(const InputLine* line);
