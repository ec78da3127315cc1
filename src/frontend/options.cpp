#include "frontend/options.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "board/move.h"
#include "board/textfile.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/startup.h"
#include "frontend/timecontrol.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/strength.h"
#include "search/threadpool.h"
#include "search/tt.h"

bool ponderEnabled = false;
std::atomic<int32_t> multiPvSetting{1};
StrengthLimit strengthSetting;

namespace {

enum class OptionType { Check, Spin, Button };

struct Option {
    const char* name;  // one or more words
    OptionType type;
    int32_t defaultValue, min, max;
    const char* configKey;  // Talun.ini key, nullptr for none
    bool duringSearch;
    void (*handler)(const char* value);  // a button's gets nullptr
};

size_t WordLength(const char* word) {
    return strcspn(word, " ");
}

// "false" and "0" switch a check option off; any other word switches it on.
bool ReadCheck(const char* value) {
    return !WordIs(value, "false") && !WordIs(value, "0");
}

constexpr int32_t NoKnpsGiven = 9999;

void SetKnps(const char* value) {
    int32_t knps = ReadInt(value);
    if (knps == NoKnpsGiven) return;
    strengthSetting.nps = TruncateToInt32(double(knps) * 1000.0);
    strengthSetting.on = true;
}

// Each range holds its default, and each default is what is in force at start when
// Talun.ini does not set the option.
const Option Options[] = {
    {"Hash", OptionType::Spin, 32, 1, 1024, "HashMB", false,
     [](const char* value) { SetHashSize(ReadFloat(value)); }},
    {"Threads", OptionType::Spin, 1, 1, MaxThreadCount(), "Threads", false,
     [](const char* value) { SetThreadCount(ReadInt(value)); }},
    {"MultiPV", OptionType::Spin, 1, 1, RootLineCount, nullptr, true,
     [](const char* value) {
         multiPvSetting = ReadInt(value);
         ChangeMultiPv(multiPvSetting);
     }},
    {"UCI_LimitStrength", OptionType::Check, 0, 0, 1, "UCI_LimitStrength", false,
     [](const char* value) { strengthSetting.on = ReadCheck(value); }},
    {"UCI_Elo", OptionType::Spin, 2500, 1200, 2800, "UCI_Elo", false,
     [](const char* value) { strengthSetting.nps = NpsForElo(ReadInt(value)); }},
    {"LimitKNPS", OptionType::Spin, NoKnpsGiven, 1, NoKnpsGiven, "LimitKNPS", false, SetKnps},
    {"Clear Hash", OptionType::Button, 0, 0, 0, nullptr, false,
     [](const char*) { ClearSearchMemory(); }},
    {"Move Overhead", OptionType::Spin, DefaultMoveOverheadMs, 0, 5000, "MoveOverhead", false,
     [](const char* value) { moveOverheadMs = ReadInt(value); }},
    {"Ponder", OptionType::Check, 0, 0, 1, nullptr, false,
     [](const char* value) { ponderEnabled = ReadCheck(value); }},
    // Chess960 moves castling as the king taking its own rook, in both directions.
    {"UCI_Chess960", OptionType::Check, 0, 0, 1, nullptr, false,
     [](const char* value) {
         castlingText =
             ReadCheck(value) ? CastlingText::KingTakesRook : CastlingText::KingToItsSquare;
     }},
};
constexpr size_t OptionCount = sizeof Options / sizeof Options[0];

// The Talun.ini value of each option that the file sets: announced as its default.
std::optional<int32_t> configValues[OptionCount];

// The value a spin option takes from a text: a number outside the announced range is held
// to it and a text that is no number is refused, each with a line that says so. source
// names what the text sets (the option or its Talun.ini key).
std::optional<int32_t> SpinValue(const Option& option, const char* text, const char* source) {
    if (!IsIntegerWord(text)) {
        Notice("%s: %s is not a number\n", source, QuotedWord(text).c_str());
        return std::nullopt;
    }
    int64_t value = ReadLong(text);
    int32_t held = int32_t(std::clamp<int64_t>(value, option.min, option.max));
    if (held != value) {
        Notice("%s: %s is outside %d-%d, %d is used\n", source, QuotedWord(text).c_str(),
               int(option.min), int(option.max), int(held));
    }
    return held;
}

// The last word of an option's name when the words from words on spell it, in any case (as
// UCI has it), else nullptr.
const char* MatchName(const char* words, const char* optionName) {
    for (const char* part = optionName;; part += WordLength(part) + 1) {
        size_t length = WordLength(part);
        if (WordLength(words) != length || strncasecmp(words, part, length) != 0) return nullptr;
        if (part[length] == '\0') return words;
        words = FindWord(words, 1);
        if (!words) return nullptr;
    }
}

}  // namespace

void PrintOptions(OptionForm form) {
    bool xboard = form == OptionForm::Xboard;
    for (size_t i = 0; i < OptionCount; ++i) {
        const Option& option = Options[i];
        int32_t value = configValues[i].value_or(option.defaultValue);
        if (xboard) {
            Output("feature option=\"%s ", option.name);
        } else {
            Output("option name %s type ", option.name);
        }
        switch (option.type) {
            case OptionType::Check:
                if (xboard) {
                    Output("-check %d", value ? 1 : 0);
                } else {
                    Output("check default %s", value ? "true" : "false");
                }
                break;
            case OptionType::Spin:
                Output(xboard ? "-spin %d %d %d" : "spin default %d min %d max %d", int(value),
                       int(option.min), int(option.max));
                break;
            case OptionType::Button:
                Output(xboard ? "-button" : "button");
                break;
        }
        Output(xboard ? "\"\n" : "\n");
    }
}

namespace {

// value is nullptr when the line gives none; a button needs none, other options do. False
// when the option must wait for the search to end.
bool ApplyOption(const Option& option, const char* value, bool duringSearch) {
    if (duringSearch && !option.duringSearch) return false;
    if (option.type == OptionType::Button) {
        option.handler(nullptr);
    } else if (option.type == OptionType::Check) {
        if (value) option.handler(value);
    } else if (value) {
        std::optional<int32_t> number = SpinValue(option, value, option.name);
        if (number) option.handler(std::to_string(*number).c_str());
    }
    return true;
}

}  // namespace

void SetOptionLine(const char* line, bool duringSearch) {
    // "setoption name NAME [value VALUE]": the second word and the one after the name are
    // not looked at.
    const char* name = FindWord(line, 2);
    if (!name) return;
    for (const Option& option : Options) {
        const char* lastWord = MatchName(name, option.name);
        if (!lastWord) continue;
        ApplyOption(option, FindWord(lastWord, 2), duringSearch);
        return;
    }
}

bool SetXboardOption(const char* line, bool duringSearch) {
    // "option NAME[=VALUE]": the name runs from the second word to the "=" or the end.
    const char* name = FindWord(line, 1);
    if (!name) return true;
    const char* equals = strchr(name, '=');
    size_t length = equals ? size_t(equals - name) : strlen(name);
    while (length > 0 && name[length - 1] == ' ') --length;
    for (const Option& option : Options) {
        if (strlen(option.name) != length || strncasecmp(name, option.name, length) != 0) {
            continue;
        }
        // "NAME=" gives no value, as a setoption line without one.
        return ApplyOption(option, equals && equals[1] ? equals + 1 : nullptr, duringSearch);
    }
    return true;
}

void XboardOptionCommand(const char* line) {
    SetXboardOption(line, false);
}

void SetOptionValue(const char* name, const char* value) {
    for (const Option& option : Options) {
        if (strcmp(option.name, name) == 0) ApplyOption(option, value, false);
    }
}

void SetOptionCommand(const char* line) {
    SetOptionLine(line, false);
}

void ApplyConfigOptions(const ConfigTable& table) {
    for (size_t i = 0; i < OptionCount; ++i) {
        const Option& option = Options[i];
        configValues[i].reset();
        if (!option.configKey) continue;
        const char* value = GetConfigText(table, option.configKey);
        if (!value) {
            option.handler(std::to_string(option.defaultValue).c_str());
        } else if (option.type == OptionType::Check) {
            // The file writes a check as a number: 0 is off.
            bool on = ReadInt(value) != 0;
            configValues[i] = on;
            option.handler(on ? "true" : "false");
        } else {
            // A value that is no number leaves the option at its default.
            configValues[i] = SpinValue(option, value, option.configKey);
            option.handler(std::to_string(configValues[i].value_or(option.defaultValue)).c_str());
        }
    }
}
