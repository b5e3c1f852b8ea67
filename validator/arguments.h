// The validator's command line: the options it reads, its help, and the
// words that hand the same settings on to a test process of its own.
#pragma once

#include "validator/support.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace validator {

struct Arguments {
    Config config;
    std::optional<std::string> tests; // --test NAME,... (all when absent)
    int timeoutSeconds = 300;         // per test, when isolated
    bool isolate = true;              // false with --no-fork
    std::optional<std::string> reportFile;
    bool help = false;
};

// Throws cli::UsageError on a mistake.
Arguments parseArguments(std::span<const std::string> words);

// The options that give a test process the same plug-in, strictness, seed,
// window and expectations.
std::vector<std::string> configWords(const Config& config);

// A unique ID as the four characters it packs when they are printable
// ("tk67"), else as a number.
std::string uniqueIdText(VstInt32 id);

inline constexpr char kProgramName[] = "vst24-validate";

// What follows the program's name in a usage line, from its table of options.
std::string usage();

void printHelp(std::FILE* out);

} // namespace validator
