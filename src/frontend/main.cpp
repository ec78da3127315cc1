#include <cstring>

#include "frontend/startup.h"

// "talun bench" prints the bench and ends; any other arguments are ignored.
int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "bench") == 0) return RunBenchAndExit();
    StartEngine();
}
