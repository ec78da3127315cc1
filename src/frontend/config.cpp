#include "frontend/config.h"

#include <cstdio>
#include <cstring>

#include "board/textfile.h"
#include "frontend/output.h"

ConfigTable configTable;

namespace {

constexpr int PieceSize = 512;  // a longer line is read as several pieces

// Copies the word starting at text (ending at a space or the end) into target, cut to
// 256 characters, and returns the position after the word.
const char* CopyWord(const char* text, char* target) {
    size_t length = strcspn(text, " ");
    size_t kept = length < size_t(ConfigTextSize - 1) ? length : size_t(ConfigTextSize - 1);
    memcpy(target, text, kept);
    target[kept] = '\0';
    return text + length;
}

const char* SkipSpaces(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

void ReadPiece(ConfigTable& table, char* piece) {
    StripLineEnd(piece);
    const char* word = SkipSpaces(piece);
    if (*word == '\0') return;
    ConfigEntry& entry = table.entries[table.count];
    word = SkipSpaces(CopyWord(word, entry.key));
    entry.value[0] = '\0';
    // A key without a value leaves the entry unused, to be overwritten by the next line.
    if (*word == '\0') return;
    CopyWord(word, entry.value);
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
