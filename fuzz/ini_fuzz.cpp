// libFuzzer target: arbitrary bytes as Talun.ini, read as at start and its strength settings
// applied. Every entry must be a word of at most 256 characters with a value.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frontend/config.h"
#include "frontend/startup.h"
#include "harness.h"
#include "search/strength.h"

namespace {

bool IsWord(const char* text) {
    size_t length = strlen(text);
    return length > 0 && length < size_t(ConfigTextSize) && !strchr(text, ' ') &&
           !strchr(text, '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    WriteScratchFile("Talun.ini", data, size);
    {
        InScratchDirectory scratch;
        ReadConfigFile(configTable);
    }
    if (configTable.count < 0 || configTable.count > MaxConfigEntries) __builtin_trap();
    for (int i = 0; i < configTable.count; ++i) {
        if (!IsWord(configTable.entries[i].key) || !IsWord(configTable.entries[i].value))
            __builtin_trap();
    }
    ApplyStrengthSettings(configTable);
    GetConfigInt(configTable, "WriteLog", 0);
    GetConfigFloat(configTable, "HashMB", 32.0);
    limitStrength = false;
    return 0;
}
