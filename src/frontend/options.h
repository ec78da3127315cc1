// The engine's settings, each declared once as a row: announced to UCI and xboard interfaces,
// set by "setoption" and xboard's "option", and read from Talun.ini through the same row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/config.h"

enum class OptionType { Check, Spin, Button, String, Combo };

// One setting. Each row hands its value to one setter: the subsystem's own, or one that
// keeps the value where its reader finds it. Build rows with the functions below.
struct Option {
    const char* name;  // one or more words
    OptionType type;
    int32_t defaultNumber, min, max;  // a check's 0 or 1, a spin's range
    const char* defaultText;          // a string's, or one of a combo's choices
    const char* const* choices;       // a combo's, ending in nullptr
    const char* configKey;            // Talun.ini key, nullptr for none
    bool duringSearch;                // may change while a search runs
    bool uciOnly;                     // not announced to xboard, whose own commands set it
    void (*setNumber)(int32_t);       // a check (0 or 1) and a spin
    // A spin whose Talun.ini value may be a decimal fraction takes it here (nullptr: whole
    // numbers only, through setNumber).
    void (*setFraction)(double);
    void (*setText)(const std::string&);
    void (*press)();  // a button
};

// The fields every row has; the builders below fill in those of its type.
constexpr Option OptionRow(const char* name, OptionType type, const char* configKey,
                           bool duringSearch) {
    Option row{};
    row.name = name;
    row.type = type;
    row.configKey = configKey;
    row.duringSearch = duringSearch;
    return row;
}
constexpr Option CheckOption(const char* name, bool start, const char* configKey,
                             void (*set)(int32_t)) {
    Option row = OptionRow(name, OptionType::Check, configKey, false);
    row.defaultNumber = start;
    row.max = 1;
    row.setNumber = set;
    return row;
}
constexpr Option SpinOption(const char* name, int32_t start, int32_t min, int32_t max,
                            const char* configKey, bool duringSearch, void (*set)(int32_t)) {
    Option row = OptionRow(name, OptionType::Spin, configKey, duringSearch);
    row.defaultNumber = start;
    row.min = min;
    row.max = max;
    row.setNumber = set;
    return row;
}
// The spin with a setter for the fractions Talun.ini may give it.
constexpr Option WithFractionsInConfig(Option spin, void (*set)(double)) {
    spin.setFraction = set;
    return spin;
}
constexpr Option ButtonOption(const char* name, void (*press)()) {
    Option row = OptionRow(name, OptionType::Button, nullptr, false);
    row.press = press;
    return row;
}
// A text that runs to the end of the line, spaces and all.
constexpr Option StringOption(const char* name, const char* start, const char* configKey,
                              void (*set)(const std::string&)) {
    Option row = OptionRow(name, OptionType::String, configKey, false);
    row.defaultText = start;
    row.setText = set;
    return row;
}
// One of its choices, named in any case; start is one of them.
constexpr Option ComboOption(const char* name, const char* start, const char* const* choices,
                             const char* configKey, void (*set)(const std::string&)) {
    Option row = OptionRow(name, OptionType::Combo, configKey, false);
    row.defaultText = start;
    row.choices = choices;
    row.setText = set;
    return row;
}

// A row that xboard sets with a command of its protocol (memory, cores, hard and easy,
// variant, analyze): a second control in its dialog would only show a stale value.
constexpr Option UciOnly(Option row) {
    row.uciOnly = true;
    return row;
}

// A value of a row: the number of a check or spin, the text of a string or combo.
struct OptionValue {
    int32_t number;
    std::string text;
};

struct OptionTable {
    const Option* rows;
    size_t count;
    // Per row, the Talun.ini value when the file sets one: announced as its default.
    std::vector<std::optional<OptionValue>> configValues;
};

// The engine's options.
extern OptionTable engineOptions;

// UCI's "option name NAME type ..." lines, or xboard's "feature option=\"NAME -TYPE ...\"".
enum class OptionForm { Uci, Xboard };
// Prints one line per option in the protocol's form, each with the value in force at start
// (the Talun.ini value when the file sets one) as its default.
void PrintOptions(OptionForm form, const OptionTable& table = engineOptions);
// Serves UCI's "setoption name NAME [value VALUE]" and xboard's "option NAME[=VALUE]" (a
// button without a value). False when, during a search, the option must wait for its end;
// which lines and jobs get here is for the rules of the job (jobrules.cpp).
bool SetOptionLine(const char* line, bool duringSearch, const OptionTable& table = engineOptions);
// The "setoption" and "option" commands of the loop.
void SetOptionCommand(const char* line);
// Sets the option of that exact name, as xboard's "memory" (Hash) and "cores" (Threads) do.
void SetOptionValue(const char* name, const char* value);
// A new table of that size, with the size line (and a line when memory ran short): the Hash
// option's setter.
void SetHashSize(double megabytes);
// The SyzygyPath option: finds the tables of the ':'-separated folders and says what it found
// (nothing for an empty path, which frees the tables).
void SetTablebasePath(const std::string& path);
// Sets every option that has a Talun.ini key from the file's table, or to its start value
// when the file lacks the key.
void ApplyConfigOptions(const ConfigTable& config, OptionTable& table = engineOptions);
