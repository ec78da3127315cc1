#include <cstdio>
#include <cstring>

#include "frontend/identity.h"
#include "frontend/startup.h"

namespace {

// The answer to --help, -h and --version; false for any other argument, which is ignored.
bool AnswerInfoArgument(const char* argument) {
    if (strcmp(argument, "--version") == 0) {
        printf("%s (%s)\n", EngineName, ReleaseDate);
        return true;
    }
    if (strcmp(argument, "--help") != 0 && strcmp(argument, "-h") != 0) return false;
    printf(
        "Usage: talun [bench | --help | --version]\n"
        "\n"
        "%s, a chess engine. Without arguments it reads commands on standard\n"
        "input: the xboard protocol after \"xboard\", UCI after \"uci\", and otherwise\n"
        "commands typed at the console (\"help\" lists them). It reads Talun.ini and its\n"
        "opening book from the working directory, else the book from PREFIX/share/talun.\n"
        "\n"
        "  bench           search the bench positions, print the node count and speed, end\n"
        "  -h, --help      print this text and end\n"
        "  --version       print the version and end\n"
        "\n"
        "Other arguments are ignored. The manual: man talun; the README: README.md in the\n"
        "source tree, installed as PREFIX/share/doc/talun/README.md.\n",
        EngineName);
    return true;
}

}  // namespace

// "talun bench" prints the bench and ends, --help and --version their texts; any other
// argument is ignored.
int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "bench") == 0) return RunBenchAndExit();
    if (argc > 1 && AnswerInfoArgument(argv[1])) return 0;
    StartEngine();
}
