// The console commands "eval", "mt" (evaluation symmetry check over a position file) and
// "load" (game position from a line of a position file).
#pragma once

void EvalCommand();
// line: the whole command line; its second word names the file.
void MirrorTestCommand(const char* line);
// line: the whole command line; second word the file, optional third word the line number.
void LoadPositionCommand(const char* line);
