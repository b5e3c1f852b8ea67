// The options of a validation run, read by vst24-validate and passed on by
// tarvokin validate, which lists them as its own: one table for both.
#pragma once

#include "cli/options.h"

namespace cli {

inline constexpr std::array<Option, 7> kValidationRunOptions{{
    {"--plugin", "PATH", "the module to check (or PATH alone)"},
    {"--strictness", "1..10", "how much of each test runs (default 5)"},
    {"--seed", "N", "the random source of every test (default 1)"},
    {"--test", "NAME,...", "run only these tests"},
    {"--timeout", "S", "seconds a test may take before it is killed (default 300)"},
    {"--editor-window", "", "open the editor in a real window (X11 $DISPLAY, or Win32)"},
    {"--no-fork", "", "run the tests in this process (for a debugger)"},
}};

} // namespace cli
