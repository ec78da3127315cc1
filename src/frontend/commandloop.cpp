#include "frontend/commandloop.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "board/position.h"
#include "board/san.h"
#include "frontend/commands.h"
#include "frontend/input.h"
#include "frontend/job.h"
#include "frontend/jobrules.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/words.h"

namespace {

void PrintPrompt() {
    Output("%s(%d): ", session.game.sideToMove == White ? "White" : "Black",
           session.game.ply / 2 + 1);
    FlushOutput();
}

// A line that makes the console an interface's engine.
bool StartsProtocol(const char* line) {
    return MatchesCommand(line, "uci", 3) || MatchesCommand(line, "xboard", 6);
}

void Dispatch(const char* line) {
    if (Move move = ParseMove(line, session.game)) {
        PlayEnteredMove(line, move);
        return;
    }
    if (const Command* command = FindCommand(line)) {
        command->handler(line);
    } else if (HasMoveShape(line)) {
        RefuseMove(line);
    } else if (session.protocol == Console) {
        Output("Unknown command: %s\n", line);
    }
}

}  // namespace

void ExecuteLine(const char* line) {
    Dispatch(line);
}

void CommandLoop() {
    Output("\n");
    bool prompted = false;
    for (;;) {
        if (RunningJob() != JobKind::None) {
            while (InputLineWaiting()) {
                InputLine line = TakeInputLine();
                if (!ServeDuringJob(&line)) {
                    std::deque<InputLine> back = {line};
                    PutBackInputLines(back);
                    break;
                }
            }
            // No line that waits now can reach the job once a held line holds them back.
            if (InputEnded() && (!InputLineWaiting() || JobHoldsLaterLines())) {
                ServeDuringJob(nullptr);
            }
            WaitForInput(JobFinishedFd());
            if (JobFinished()) AwaitJobEnd();
            continue;
        }
        // The console prompt comes once for each line the loop runs from the input: at a
        // terminal before the line, from a pipe once the line is read, and not before "uci"
        // or "xboard" (an interface must read nothing but its protocol).
        bool console = session.protocol == Console;
        if (console && !InputIsPipe() && !prompted) PrintPrompt();
        prompted = true;
        if (InputLineWaiting()) {
            prompted = false;
            InputLine line = TakeInputLine();
            if (console && InputIsPipe() && !StartsProtocol(line.text.c_str())) PrintPrompt();
            ExecuteLine(line.text.c_str());
        } else if (InputEnded()) {
            if (console && InputIsPipe()) PrintPrompt();
            EndProgram();
        } else {
            WaitForInput(-1);
        }
    }
}
