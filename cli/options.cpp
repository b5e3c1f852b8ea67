/*
 * Reads command-line words against a table of Option entries. A word starting with "--" is looked
 * up; a valued option takes the text after '=' or the next word, a flag must stand alone, and
 * every other word is kept in order as positional. Values are stored in the order given, so
 * value() can take the last and values() all of them. Reading a name the table lacks, or with the
 * wrong kind, is a logic_error. The same table writes the usage and help texts, and the number
 * readers reject with a UsageError any text that does not convert whole or lies out of range.
 */
#include "cli/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace cli {
namespace {

// A linear scan returns the first match, so a name listed twice in a table hides its later entry.
const Option* find(std::span<const Option> table, std::string_view name) {
    for (const Option& option : table) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

bool isFlag(const Option& option) {
    return option.value.empty();
}

// "--tempo BPM", "--stopped", "--set NAME=VALUE ...".
std::string synopsis(const Option& option) {
    std::string text(option.name);
    if (!isFlag(option)) {
        text += " ";
        text += option.value;
    }
    if (option.repeats) {
        text += " ...";
    }
    return text;
}

[[noreturn]] void reject(std::string_view option, const std::string& wanted,
                         const std::string& text) {
    throw UsageError(std::string(option) + " takes " + wanted + ", not \"" + text + "\"");
}

// The empty check is needed because for "" end equals c_str() and would pass; trailing text such
// as "12x" leaves end short of the last character.
bool wholeText(const std::string& text, const char* end) {
    return !text.empty() && end == text.c_str() + text.size();
}

} // namespace

Options::Options(std::span<const std::string> args, std::span<const Option> options)
    : table(options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Words shorter than two characters and single-dash words like "-v" count as positional.
        if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
            positionalWords.push_back(word);
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const Option* option = find(table, name);
        if (option != nullptr && !isFlag(*option)) {
            if (equals != std::string::npos) {
                valuesGiven.emplace_back(name, word.substr(equals + 1));
            } else if (i + 1 < args.size()) {
                valuesGiven.emplace_back(name, args[++i]);
            } else {
                throw UsageError(name + " needs a value");
            }
        } else if (option != nullptr && equals == std::string::npos) {
            flagsGiven.push_back(name);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
}

void Options::checkListed(std::string_view name, bool flag) const {
    const Option* option = find(table, name);
    // This throws both when the name is absent and when it is read as the wrong kind, a flag as a
    // value or the reverse.
    if (option == nullptr || isFlag(*option) != flag) {
        throw std::logic_error("the program reads " + std::string(name) +
                               ", which its table of options does not list as a " +
                               (flag ? "flag" : "valued option"));
    }
}

std::optional<std::string> Options::value(std::string_view name) const {
    checkListed(name, false);
    // Scanning from the end makes the last one win: "--tempo 90 --tempo 120" yields "120".
    for (auto it = valuesGiven.rbegin(); it != valuesGiven.rend(); ++it) {
        if (it->first == name) {
            return it->second;
        }
    }
    return std::nullopt;
}

std::vector<std::string> Options::values(std::string_view name) const {
    checkListed(name, false);
    std::vector<std::string> found;
    for (const auto& [given, value] : valuesGiven) {
        if (given == name) {
            found.push_back(value);
        }
    }
    return found;
}

bool Options::flag(std::string_view name) const {
    checkListed(name, true);
    // A flag given twice is still just true.
    return std::find(flagsGiven.begin(), flagsGiven.end(), name) != flagsGiven.end();
}

std::string usageText(std::span<const Option> table) {
    std::string text;
    for (const Option& option : table) {
        if (!option.hiddenInHelp) {
            text += (text.empty() ? "[" : " [") + synopsis(option) + "]";
        }
    }
    return text;
}

std::string helpText(std::span<const Option> table) {
    constexpr std::size_t kColumn = 25;
    std::string text;
    for (const Option& option : table) {
        if (option.hiddenInHelp) {
            continue;
        }
        std::string line = "  " + synopsis(option);
        // This pads the synopsis to column 25, or adds two spaces if it already reaches it; "
        // --tempo BPM" is 13 characters long and gets 12 spaces.
        line += line.size() < kColumn ? std::string(kColumn - line.size(), ' ') : "  ";
        for (const char c : option.help) {
            line += c;
            if (c == '\n') {
                line += std::string(kColumn, ' '); // a help of several lines stays in its column
            }
        }
        text += line + "\n";
    }
    return text;
}

int integerOption(std::string_view option, const std::string& text, int low, int high) {
    char* end = nullptr;
    // errno is cleared so that an ERANGE left by an earlier call cannot reject valid text.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The range is checked on the long before it is narrowed, so the cast to int cannot overflow.
    if (!wholeText(text, end) || errno != 0 || value < low || value > high) {
        reject(option, "a whole number from " + std::to_string(low) + " to " + std::to_string(high),
               text);
    }
    return static_cast<int>(value);
}

double numberOption(std::string_view option, const std::string& text, double low, double high) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Overflow gives HUGE_VAL and "nan" or "inf" give non-finite values, so isfinite rejects them
    // all without needing errno.
    if (!wholeText(text, end) || !std::isfinite(value) || value < low || value > high) {
        char range[96];
        std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
        reject(option, range, text);
    }
    return value;
}

std::uint64_t unsignedOption(std::string_view option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // strtoull accepts "-1" by wrapping it to a huge value, so a leading minus is rejected here;
    // front() is only reached once wholeText has ruled out empty text.
    if (!wholeText(text, end) || errno != 0 || text.front() == '-') {
        reject(option, "a non-negative whole number", text);
    }
    return value;
}

} // namespace cli
