// The words of a command line, read one way for every command of the
// tarvokin tool and for the validator: "--name value" or "--name=value"
// options, "--name" flags, and everything else in order. Every mistake is
// reported as a UsageError worded the same way wherever it is made.
#pragma once

#include <cstdint>
#include <initializer_list>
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

// Unknown options and options missing their value throw UsageError.
class Options {
public:
    Options(std::span<const std::string> args, std::initializer_list<std::string_view> valued,
            std::initializer_list<std::string_view> flags = {});

    // The last one given wins, as in most command-line tools.
    std::optional<std::string> value(std::string_view name) const;
    // Every value given, in order (options that may repeat, like --set).
    std::vector<std::string> values(std::string_view name) const;
    bool flag(std::string_view name) const;
    const std::vector<std::string>& positional() const { return positionalWords; }

private:
    std::vector<std::pair<std::string, std::string>> valuesGiven;
    std::vector<std::string> flagsGiven;
    std::vector<std::string> positionalWords;
};

// The text of an option as a whole number from low to high, else UsageError
// "OPTION takes a whole number from LOW to HIGH, not "TEXT"".
int integerOption(std::string_view option, const std::string& text, int low, int high);
// The same for a finite number.
double numberOption(std::string_view option, const std::string& text, double low, double high);
// The same for any non-negative whole number that fits 64 bits.
std::uint64_t unsignedOption(std::string_view option, const std::string& text);

} // namespace cli
