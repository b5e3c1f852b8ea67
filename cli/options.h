// The words of a command line, read one way for every command of the
// tarvokin tool and for the validator: "--name value" or "--name=value"
// options, "--name" flags, and everything else in order. A program lists its
// options once, in a table; the reader accepts exactly those and the usage
// and help texts are written from the same table, so they cannot differ.
// Every mistake is reported as a UsageError worded the same way wherever it
// is made.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// Wrong words on the command line; the program adds its usage and exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One option a program reads.
struct Option {
    std::string_view name;     // "--tempo"
    std::string_view value;    // what its value is, for the usage ("BPM"); empty for a flag
    std::string_view help;     // for --help; lines after a '\n' keep to its column
    bool repeats = false;      // may be given again and again, every value kept (--set)
    bool hiddenInHelp = false; // read, but for the program's own use: not in usage or help
};

// One table from several, for programs that share some of their options.
template <std::size_t... Sizes>
constexpr std::array<Option, (Sizes + ...)>
joinedOptions(const std::array<Option, Sizes>&... parts) {
    std::array<Option, (Sizes + ...)> all{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + next), next += Sizes), ...);
    return all;
}

// The words given, checked against a table (a constant that outlives the
// reader): unknown options and options missing their value throw UsageError.
// Asking for an option the table does not hold throws std::logic_error: a
// program reads only what it lists.
class Options {
public:
    Options(std::span<const std::string> args, std::span<const Option> table);

    // The last one given wins, as in most command-line tools.
    std::optional<std::string> value(std::string_view name) const;
    // Every value given, in order (options that repeat, like --set).
    std::vector<std::string> values(std::string_view name) const;
    bool flag(std::string_view name) const;
    const std::vector<std::string>& positional() const { return positionalWords; }

private:
    void checkListed(std::string_view name, bool flag) const;

    std::span<const Option> table;
    std::vector<std::pair<std::string, std::string>> valuesGiven;
    std::vector<std::string> flagsGiven;
    std::vector<std::string> positionalWords;
};

// The options of a usage line: "[--plugin PATH] [--stopped] [--set NAME=VALUE ...]".
std::string usageText(std::span<const Option> table);

// A line per option, its name and value in a column, then its help:
// "  --tempo BPM              tempo in beats per minute\n".
std::string helpText(std::span<const Option> table);

// The text of an option as a whole number from low to high, else UsageError
// "OPTION takes a whole number from LOW to HIGH, not "TEXT"".
int integerOption(std::string_view option, const std::string& text, int low, int high);
// The same for a finite number.
double numberOption(std::string_view option, const std::string& text, double low, double high);
// The same for any non-negative whole number that fits 64 bits.
std::uint64_t unsignedOption(std::string_view option, const std::string& text);

} // namespace cli
