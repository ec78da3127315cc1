// libFuzzer target: arbitrary bytes as Talun.ini, read as at start and its options applied.
// Every entry must be a word of at most 256 characters with a value. The table size is held
// at 1 MB: a huge one would only measure the allocator.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frontend/config.h"
#include "frontend/options.h"
#include "frontend/session.h"
#include "harness.h"

namespace {

bool IsWord(const char* text) {
    size_t length = strlen(text);
    return length > 0 && length < size_t(ConfigTextSize) && !strchr(text, ' ') &&
           !strchr(text, '\n');
}

// Every HashMB entry, and one more at the end when there is room, says 1 MB.
void HoldTableSize(ConfigTable& table) {
    for (int i = 0; i < table.count; ++i) {
        if (strcmp(table.entries[i].key, "HashMB") == 0) strcpy(table.entries[i].value, "1");
    }
    if (table.count < MaxConfigEntries) {
        strcpy(table.entries[table.count].key, "HashMB");
        strcpy(table.entries[table.count].value, "1");
        ++table.count;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    static ConfigTable configTable;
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
    GetConfigInt(configTable, "WriteLog", 0);
    HoldTableSize(configTable);
    ApplyConfigOptions(configTable);
    session.settings.strength.on = false;
    return 0;
}
