#include "frontend/options.h"

#include <cstdint>
#include <cstring>

#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "search/rootsearch.h"
#include "search/searchstate.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

enum class OptionType { Check, Spin };

struct Option {
    const char* name;
    OptionType type;
    int32_t announcedDefault, min, max;
    // Talun.ini key (nullptr: none) and the value in force when the file does not give it.
    const char* configKey;
    const char* startValue;
    bool duringSearch;
    void (*handler)(const char* value);
};

// "false" and "0" switch a check option off; any other word switches it on.
bool ReadCheck(const char* value) {
    size_t length = strcspn(value, " ");
    bool isFalse = length == 5 && strncmp(value, "false", 5) == 0;
    bool isZero = length == 1 && value[0] == '0';
    return !isFalse && !isZero;
}

constexpr int32_t NoKnpsGiven = 9999;

void SetKnps(const char* value) {
    int32_t knps = ReadInt(value);
    if (knps == NoKnpsGiven) return;
    npsLimit = TruncateToInt32(double(knps) * 1000.0);
    limitStrength = true;
}

const Option Options[] = {
    {"Hash", OptionType::Spin, 1, 1, 1024, "HashMB", "32", false,
     [](const char* value) { ResizeHash(ReadFloat(value)); }},
    {"MultiPV", OptionType::Spin, 1, 1, RootLineCount, nullptr, nullptr, true,
     [](const char* value) { multiPV = ReadInt(value); }},
    {"UCI_LimitStrength", OptionType::Check, 0, 0, 1, "UCI_LimitStrength", "0", false,
     [](const char* value) { limitStrength = ReadCheck(value); }},
    {"UCI_Elo", OptionType::Spin, 2100, 1200, 2400, "UCI_Elo", "2500", false,
     [](const char* value) { SetStrengthFromElo(ReadInt(value)); }},
    {"LimitKNPS", OptionType::Spin, NoKnpsGiven, 1, NoKnpsGiven, "LimitKNPS", "9999", false,
     SetKnps},
};

// True when the word that starts at word (up to a space or the end) is exactly text.
bool WordIs(const char* word, const char* text) {
    size_t length = strcspn(word, " ");
    return length == strlen(text) && strncmp(word, text, length) == 0;
}

}  // namespace

void PrintOptions() {
    for (const Option& option : Options) {
        if (option.type == OptionType::Check) {
            Output("option name %s type check default %s\n", option.name,
                   option.announcedDefault ? "true" : "false");
        } else {
            Output("option name %s type spin default %d min %d max %d\n", option.name,
                   int(option.announcedDefault), int(option.min), int(option.max));
        }
    }
}

void SetOptionLine(const char* line, bool duringSearch) {
    // "setoption name NAME value VALUE": the second and fourth words are not looked at.
    const char* name = FindWord(line, 2);
    const char* value = FindWord(line, 4);
    if (!name || !value) return;
    for (const Option& option : Options) {
        if (!WordIs(name, option.name)) continue;
        if (!duringSearch || option.duringSearch) option.handler(value);
        return;
    }
}

void SetOptionCommand(const char* line) {
    SetOptionLine(line, false);
}

void ApplyConfigOptions(const ConfigTable& table) {
    for (const Option& option : Options) {
        if (!option.configKey) continue;
        const char* value = GetConfigText(table, option.configKey);
        if (!value) {
            option.handler(option.startValue);
        } else if (option.type == OptionType::Check) {
            // The file writes a check as a number: 0 is off.
            option.handler(ReadInt(value) != 0 ? "true" : "false");
        } else {
            option.handler(value);
        }
    }
}
