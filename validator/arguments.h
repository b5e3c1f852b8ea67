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
inline constexpr char kUsage[] =
    "[--plugin] PATH [--strictness 1..10] [--seed N] [--test NAME,...] "
    "[--timeout S] [--editor-window] [--no-fork] "
    "[--expect-id ID [--max-gain G] [--level-parameter N]]";

void printHelp(std::FILE* out);

} // namespace validator
