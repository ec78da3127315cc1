// Input handling while a search runs.
#pragma once

// The searches' input poll: reads at most one waiting line and acts on it; "quit" and the
// end of input ask the search to stop and then the program.
void CheckInput();
