#include "frontend/options.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "board/move.h"
#include "board/numbers.h"
#include "board/textfile.h"
#include "frontend/output.h"
#include "frontend/session.h"
#include "frontend/words.h"
#include "search/searchrequest.h"
#include "search/searchthread.h"
#include "search/strength.h"
#include "search/threadpool.h"
#include "search/tt.h"
#include "syzygy/tablebase.h"

namespace {

constexpr int32_t NoKnpsGiven = 9999;

void SetKnps(int32_t knps) {
    if (knps == NoKnpsGiven) return;
    session.settings.strength.nps = TruncateToInt32(double(knps) * 1000.0);
    session.settings.strength.on = true;
}

// Each range holds its default, and each default is what is in force at start when
// Talun.ini does not set the option.
const Option EngineRows[] = {
    // HashMB 0.001 is a table of 52 entries.
    UciOnly(WithFractionsInConfig(SpinOption("Hash", 32, 1, 1024, "HashMB", false,
                                             [](int32_t megabytes) { SetHashSize(megabytes); }),
                                  SetHashSize)),
    UciOnly(SpinOption("Threads", 1, 1, MaxThreadCount(), "Threads", false, SetThreadCount)),
    SpinOption("MultiPV", 1, 1, RootLineCount, nullptr, true,
               [](int32_t lines) {
                   session.settings.multiPv = lines;
                   ChangeMultiPv(lines);
               }),
    CheckOption("UCI_LimitStrength", false, "UCI_LimitStrength",
                [](int32_t on) { session.settings.strength.on = on != 0; }),
    SpinOption("UCI_Elo", 2500, 1200, 2800, "UCI_Elo", false,
               [](int32_t elo) { session.settings.strength.nps = NpsForElo(elo); }),
    SpinOption("LimitKNPS", NoKnpsGiven, 1, NoKnpsGiven, "LimitKNPS", false, SetKnps),
    ButtonOption("Clear Hash", ClearSearchMemory),
    SpinOption("Move Overhead", DefaultMoveOverheadMs, 0, 5000, "MoveOverhead", false,
               [](int32_t ms) { session.clock.moveOverheadMs = ms; }),
    UciOnly(CheckOption("Ponder", false, nullptr,
                        [](int32_t on) { session.settings.ponder = on != 0; })),
    // Chess960 moves castling as the king taking its own rook, in both directions.
    UciOnly(CheckOption("UCI_Chess960", false, nullptr,
                        [](int32_t on) {
                            castlingText =
                                on ? CastlingText::KingTakesRook : CastlingText::KingToItsSquare;
                        })),
    CheckOption("OwnBook", true, "OwnBook", [](int32_t on) { session.settings.ownBook = on != 0; }),
    // Interfaces set it while they analyse, when a book move would end the analysis at once.
    UciOnly(CheckOption("UCI_AnalyseMode", false, nullptr,
                        [](int32_t on) { session.settings.analyseMode = on != 0; })),
    StringOption("SyzygyPath", "", "SyzygyPath", SetTablebasePath),
    SpinOption("SyzygyProbeDepth", 1, 1, 100, "SyzygyProbeDepth", false,
               [](int32_t depth) { session.settings.tablebases.probeDepth = depth; }),
    CheckOption("Syzygy50MoveRule", true, "Syzygy50MoveRule",
                [](int32_t on) { session.settings.tablebases.fiftyMoveRule = on != 0; }),
    SpinOption("SyzygyProbeLimit", 7, 0, 7, "SyzygyProbeLimit", false,
               [](int32_t pieces) { session.settings.tablebases.probeLimit = pieces; }),
};

// UCI's word for the empty text.
constexpr const char* EmptyText = "<empty>";

size_t WordLength(const char* word) {
    return strcspn(word, " ");
}

bool IsNumberRow(const Option& option) {
    return option.type == OptionType::Check || option.type == OptionType::Spin;
}

OptionValue StartValue(const Option& option) {
    return {option.defaultNumber, option.defaultText ? option.defaultText : ""};
}

void SetRow(const Option& option, const OptionValue& value) {
    if (option.type == OptionType::Button) {
        option.press();
    } else if (IsNumberRow(option)) {
        option.setNumber(value.number);
    } else {
        option.setText(value.text);
    }
}

// The value a spin option takes from a text: a number outside the announced range is held
// to it and a text that is no number is refused, each with a line that says so. source
// names what the text sets (the option or its Talun.ini key).
std::optional<OptionValue> SpinValue(const Option& option, const char* text, const char* source) {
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
    return OptionValue{held, ""};
}

// The choice a text names, in any case, in the choice's own spelling; a text that names
// none is refused with a line that says so.
std::optional<OptionValue> ComboValue(const Option& option, const std::string& text,
                                      const char* source) {
    for (const char* const* choice = option.choices; *choice; ++choice) {
        if (strcasecmp(*choice, text.c_str()) == 0) return OptionValue{0, *choice};
    }
    Notice("%s: %s is not one of its choices\n", source, QuotedWord(text.c_str()).c_str());
    return std::nullopt;
}

// The value a line gives a row: text is what follows the name (nullptr for nothing). A
// number row reads the first word, "false" and "0" switching a check off and any other word
// on; a text row takes the text to the end, "<empty>" for none.
std::optional<OptionValue> LineValue(const Option& option, const char* text) {
    if (option.type == OptionType::Button) return OptionValue{};
    if (!text || (!*text && option.type != OptionType::String)) return std::nullopt;
    if (option.type == OptionType::Check) {
        return OptionValue{!WordIs(text, "false") && !WordIs(text, "0"), ""};
    }
    if (option.type == OptionType::Spin) return SpinValue(option, text, option.name);
    std::string words = text;
    words.erase(words.find_last_not_of(' ') + 1);
    if (option.type == OptionType::String) return OptionValue{0, words == EmptyText ? "" : words};
    return ComboValue(option, words, option.name);
}

// Whether the word is a decimal number, a fraction or not: an optional sign, digits with
// at most one point among them, and nothing else.
bool IsDecimalWord(const char* text) {
    if (*text == '+' || *text == '-') ++text;
    bool digits = false, point = false;
    for (; *text && *text != ' '; ++text) {
        if (*text == '.' && !point) {
            point = true;
        } else if (isdigit(static_cast<unsigned char>(*text))) {
            digits = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The words a Talun.ini check may be written with, each switching it on or off.
const struct {
    const char* word;
    bool on;
} CheckWords[] = {{"true", true}, {"false", false}, {"yes", true},
                  {"no", false},  {"on", true},     {"off", false}};

// A Talun.ini check: one of CheckWords in any case, or a number (0 is off); anything else
// is refused with a line that says so.
std::optional<OptionValue> ConfigCheckValue(const Option& option, const char* text) {
    for (const auto& check : CheckWords) {
        if (strcasecmp(text, check.word) == 0) return OptionValue{check.on, ""};
    }
    if (IsIntegerWord(text)) return OptionValue{ReadLong(text) != 0, ""};
    Notice("%s: %s is not true/false, yes/no, on/off or a number\n", option.configKey,
           QuotedWord(text).c_str());
    return std::nullopt;
}

// A Talun.ini value of a spin that takes fractions: above 0 and at most the top of its
// range, where a larger one is held; nothing when the text is refused.
std::optional<double> ConfigFraction(const Option& option, const char* text) {
    if (!IsDecimalWord(text)) {
        Notice("%s: %s is not a number\n", option.configKey, QuotedWord(text).c_str());
        return std::nullopt;
    }
    double value = ReadFloat(text);
    if (value <= 0.0) {
        Notice("%s: %s is not above 0, %d is used\n", option.configKey, QuotedWord(text).c_str(),
               int(option.min));
        return option.min;
    }
    if (value > option.max) {
        Notice("%s: %s is above %d, %d is used\n", option.configKey, QuotedWord(text).c_str(),
               int(option.max), int(option.max));
        return option.max;
    }
    return value;
}

// The value a Talun.ini text gives a row, which holds one word; nothing when the text is
// refused.
std::optional<OptionValue> ConfigValue(const Option& option, const char* text) {
    switch (option.type) {
        case OptionType::Check:
            return ConfigCheckValue(option, text);
        case OptionType::Spin:
            return SpinValue(option, text, option.configKey);
        case OptionType::String:
            return OptionValue{0, text};
        case OptionType::Combo:
            return ComboValue(option, text, option.configKey);
        case OptionType::Button:
            break;
    }
    return std::nullopt;
}

// False when the option must wait for the search to end.
bool ApplyOption(const Option& option, const char* text, bool duringSearch) {
    if (duringSearch && !option.duringSearch) return false;
    std::optional<OptionValue> value = LineValue(option, text);
    if (value) SetRow(option, *value);
    return true;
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

// "setoption name NAME [value VALUE]": the second word and the one after the name are not
// looked at.
bool SetUciOption(const char* line, bool duringSearch, const OptionTable& table) {
    const char* name = FindWord(line, 2);
    if (!name) return true;
    for (size_t i = 0; i < table.count; ++i) {
        const char* lastWord = MatchName(name, table.rows[i].name);
        if (lastWord) return ApplyOption(table.rows[i], FindWord(lastWord, 2), duringSearch);
    }
    // The name the interface meant runs up to "value".
    const char* value = name;
    while (value && !WordIs(value, "value")) value = FindWord(value, 1);
    std::string meant(name, value ? size_t(value - name) : strlen(name));
    meant.erase(meant.find_last_not_of(' ') + 1);
    Notice("No such option: %s\n", meant.c_str());
    return true;
}

// "option NAME[=VALUE]": the name runs from the second word to the "=" or the end, and
// "NAME=" gives a text option the empty text and other options no value.
bool SetXboardOption(const char* line, bool duringSearch, const OptionTable& table) {
    const char* name = FindWord(line, 1);
    if (!name) return true;
    const char* equals = strchr(name, '=');
    size_t length = equals ? size_t(equals - name) : strlen(name);
    while (length > 0 && name[length - 1] == ' ') --length;
    for (size_t i = 0; i < table.count; ++i) {
        const Option& option = table.rows[i];
        if (strlen(option.name) == length && strncasecmp(name, option.name, length) == 0) {
            return ApplyOption(option, equals ? equals + 1 : nullptr, duringSearch);
        }
    }
    Notice("No such option: %s\n", std::string(name, length).c_str());
    return true;
}

void PrintValue(OptionForm form, const Option& option, const OptionValue& value) {
    bool xboard = form == OptionForm::Xboard;
    switch (option.type) {
        case OptionType::Check:
            if (xboard) {
                Output("-check %d", value.number ? 1 : 0);
            } else {
                Output("check default %s", value.number ? "true" : "false");
            }
            break;
        case OptionType::Spin:
            Output(xboard ? "-spin %d %d %d" : "spin default %d min %d max %d", int(value.number),
                   int(option.min), int(option.max));
            break;
        case OptionType::Button:
            Output(xboard ? "-button" : "button");
            break;
        case OptionType::String:
            if (xboard) {
                Output("-string %s", value.text.c_str());
            } else {
                Output("string default %s", value.text.empty() ? EmptyText : value.text.c_str());
            }
            break;
        case OptionType::Combo:
            if (!xboard) Output("combo default %s", value.text.c_str());
            for (const char* const* choice = option.choices; *choice; ++choice) {
                if (!xboard) {
                    Output(" var %s", *choice);
                    continue;
                }
                // "-combo A /// *B /// C": the star marks the value in force.
                Output("%s %s%s", choice == option.choices ? "-combo" : " ///",
                       *choice == value.text ? "*" : "", *choice);
            }
            break;
    }
}

}  // namespace

OptionTable engineOptions = {EngineRows, std::size(EngineRows), {}};

void PrintOptions(OptionForm form, const OptionTable& table) {
    bool xboard = form == OptionForm::Xboard;
    for (size_t i = 0; i < table.count; ++i) {
        const Option& option = table.rows[i];
        if (xboard && option.uciOnly) continue;
        bool fromConfig = i < table.configValues.size() && table.configValues[i];
        Output(xboard ? "feature option=\"%s " : "option name %s type ", option.name);
        PrintValue(form, option, fromConfig ? *table.configValues[i] : StartValue(option));
        Output(xboard ? "\"\n" : "\n");
    }
}

bool SetOptionLine(const char* line, bool duringSearch, const OptionTable& table) {
    return MatchesCommand(line, "option", 6) ? SetXboardOption(line, duringSearch, table)
                                             : SetUciOption(line, duringSearch, table);
}

void SetOptionCommand(const char* line) {
    SetOptionLine(line, false);
}

void SetOptionValue(const char* name, const char* value) {
    for (const Option& option : EngineRows) {
        if (strcmp(option.name, name) == 0) ApplyOption(option, value, false);
    }
}

namespace {

// A folder or file left out is said as a notice (under UCI an info string).
const TextSink NoticeSink{[](const char* text) { Notice("%s", text); }, nullptr};

}  // namespace

void SetTablebasePath(const std::string& path) {
    if (path.empty() || path != session.tablebasePath) {
        session.tablebaseFiles = InitTablebases(path.c_str(), &NoticeSink);
        session.tablebasePath = path;
    }
    if (path.empty()) return;
    const TablebaseFiles& found = session.tablebaseFiles;
    if (session.protocol == Uci) {
        Output("info string Found %d WDL and %d DTZ tablebase files (up to %d-man)\n",
               found.wdlFiles, found.dtzFiles, found.largestPieces);
    } else if (found.tables == 0) {
        Output("tablebases: none found in %s\n", path.c_str());
    } else {
        Output("tablebases: %d found (%d WDL and %d DTZ files), up to %d pieces\n", found.tables,
               found.wdlFiles, found.dtzFiles, found.largestPieces);
    }
}

void SetHashSize(double megabytes) {
    HashResize resize = ResizeHash(megabytes);
    if (resize.granted < resize.requested) {
        Output("%snot enough memory for %llu hash entries, using %llu\n",
               session.protocol == Uci ? "info string " : "", (unsigned long long)resize.requested,
               (unsigned long long)resize.granted);
    }
    if (session.protocol != Uci) {
        Output("main hash: %8lld nodes = ", (long long)hashSize);
        Output("%lf MB\n", HashMegabytes());
    }
}

void ApplyConfigOptions(const ConfigTable& config, OptionTable& table) {
    table.configValues.assign(table.count, std::nullopt);
    for (size_t i = 0; i < table.count; ++i) {
        const Option& option = table.rows[i];
        if (!option.configKey) continue;
        const char* text = GetConfigText(config, option.configKey);
        if (text && option.setFraction) {
            // Announced as the nearest whole number of its range, which UCI can name.
            if (std::optional<double> fraction = ConfigFraction(option, text)) {
                int32_t whole =
                    int32_t(std::clamp<double>(std::round(*fraction), option.min, option.max));
                table.configValues[i] = OptionValue{whole, ""};
                option.setFraction(*fraction);
                continue;
            }
        } else if (text) {
            table.configValues[i] = ConfigValue(option, text);
        }
        SetRow(option, table.configValues[i].value_or(StartValue(option)));
    }
}
