// Gives the test binary a standard input that never has a line waiting: a search that polls
// its input would otherwise read the end of an empty or closed input and end the process
// as "quit" does, which would pass silently.
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class QuietInput : public ::testing::Environment {
   public:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_GE(dup2(fds[0], 0), 0);
        close(fds[0]);
        writeEnd = fds[1];  // kept open so the pipe never reports its end
    }
    int writeEnd = -1;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QuietInput);

}  // namespace
