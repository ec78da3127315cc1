// The UCI commands: identification and options, positions with moves, and the words of
// "go".
#pragma once

// Each receives the whole command line and acts on the session.
void UciCommand(const char* line);
void IsReadyCommand(const char* line);
void PositionCommand(const char* line);
// Sets the go words and the limits of the engine's next move from the UCI words of a "go"
// line (an xboard "go" has none).
void ReadGoParameters(const char* line);
