/*
 * Runs the command loop in a death test's child process, where the queued quit ends it with code
 * 0, and checks the text the child left in a temporary log file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "board/position.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"

namespace {

[[noreturn]] void RunQueuedLines(const char* logName) {
    logFile = fopen(logName, "w");
    SetStartPosition(gamePosition);
    pendingCommands = {"fen", "xyzzy", "quit"};
    CommandLoop();
}

}  // namespace

// Queued lines run before any input is read, without a prompt and without being logged.
TEST(CommandLoopDeathTest, QueuedLinesRunFirstWithoutPrompt) {
    char logName[] = "/tmp/talun_queue_XXXXXX";
    int descriptor = mkstemp(logName);
    ASSERT_NE(descriptor, -1);
    // Only the name is needed from here on, since the child opens the file again by it.
    close(descriptor);
    EXPECT_EXIT(RunQueuedLines(logName), ::testing::ExitedWithCode(0), "");
    std::ifstream log(logName);
    std::stringstream text;
    text << log.rdbuf();
    remove(logName);
    EXPECT_EQ(text.str(),
              "\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n\nUnknown command: xyzzy\n");
}
