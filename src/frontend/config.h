// The settings file read once at start: key-value lines, looked up by exact key.
#pragma once

#include <cstdint>

constexpr int ConfigTextSize = 257;  // 256 characters and the terminator
constexpr int MaxConfigEntries = 256;

struct ConfigEntry {
    char key[ConfigTextSize];
    char value[ConfigTextSize];
};

struct ConfigTable {
    ConfigEntry entries[MaxConfigEntries];
    int32_t count;
};

// Fills the table from "Talun.ini" in the working directory; no file gives an empty table.
void ReadConfigFile(ConfigTable& table);
// The same from a given file; false (and an empty table) when it cannot be opened.
bool ReadConfigFromPath(ConfigTable& table, const char* path);
// The value text of the first entry with this key, or nullptr when no entry has it.
const char* GetConfigText(const ConfigTable& table, const char* key);
// The value of the first entry with this key, or the default when no entry has it.
int32_t GetConfigInt(const ConfigTable& table, const char* key, int32_t defaultValue);
