#include "frontend/config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/numbers.h"
#include "board/textfile.h"
#include "frontend/words.h"

namespace {

constexpr int PieceSize = 512;  // a longer line is read as several pieces

const char* SkipSpaces(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

void ReadPiece(ConfigTable& table, char* piece) {
    StripLineEnd(piece);
    // Tabs separate words as spaces do.
    std::replace(piece, piece + strlen(piece), '\t', ' ');
    const char* word = SkipSpaces(piece);
    if (*word == '\0') return;
    ConfigEntry& entry = table.entries[table.count];
    word = SkipSpaces(word + CopyWord(word, entry.key, sizeof entry.key));
    entry.value[0] = '\0';
    // A key without a value leaves the entry unused, to be overwritten by the next line.
    if (*word == '\0') return;
    CopyWord(word, entry.value, sizeof entry.value);
    ++table.count;
}

const ConfigEntry* FindEntry(const ConfigTable& table, const char* key) {
    for (int i = 0; i < table.count; ++i) {
        if (strcmp(table.entries[i].key, key) == 0) return &table.entries[i];
    }
    return nullptr;
}

}  // namespace

bool ReadConfigFromPath(ConfigTable& table, const char* path) {
    table.count = 0;
    FILE* file = OpenFile(path, "rt");
    if (!file) return false;
    char piece[PieceSize + 1];
    // Lines beyond the table's capacity are ignored.
    while (table.count < MaxConfigEntries && fgets(piece, sizeof piece, file)) {
        ReadPiece(table, piece);
    }
    fclose(file);
    return true;
}

void ReadConfigFile(ConfigTable& table) {
    ReadConfigFromPath(table, "Talun.ini");
}

const char* GetConfigText(const ConfigTable& table, const char* key) {
    const ConfigEntry* entry = FindEntry(table, key);
    return entry ? entry->value : nullptr;
}

int32_t GetConfigInt(const ConfigTable& table, const char* key, int32_t defaultValue) {
    const char* value = GetConfigText(table, key);
    return value ? ReadInt(value) : defaultValue;
}
