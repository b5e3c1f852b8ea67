/*
 * Parses the validator's command line into Arguments and turns a Config back into option words.
 * The options accepted are the shared validation-run options, the expectation options, and the
 * hidden --report-file and --help, all joined into one table that both parsing and usage() use. A
 * unique ID is read as four characters or as a number, and printed back as four characters when
 * every byte is printable. configWords writes the plug-in, strictness, seed, any expectations and
 * the editor flag as option words.
 */
#include "validator/arguments.h"

#include "cli/options.h"
#include "cli/validator_options.h"
#include "validator/tests.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace validator {
namespace {

using cli::UsageError;

// What a developer knows of their own plug-in, checked when its ID matches.
constexpr std::array<cli::Option, 3> kExpectationOptions{{
    {"--expect-id", "ID", "the unique ID (four characters like abcd, or a number)"},
    {"--max-gain", "G", "outputs stay within G x the input peak"},
    {"--level-parameter", "N", "... times the value (0..1) of parameter N"},
}};

// The program's own: --report-file runs one test as a test process of a run.
constexpr std::array<cli::Option, 2> kOwnOptions{{
    {.name = "--report-file", .value = "PATH", .help = "", .hiddenInHelp = true},
    {.name = "--help", .value = "", .help = "", .hiddenInHelp = true},
}};

// A single table for parsing and for usage() keeps the two in step; printHelp prints the run and
// expectation groups separately, so the hidden options do not appear.
constexpr auto kOptions =
    cli::joinedOptions(cli::kValidationRunOptions, kExpectationOptions, kOwnOptions);

VstInt32 parseUniqueId(const std::string& text) {
    // Four characters not starting with a digit are packed with the first character in the highest
    // byte: "abcd" gives 0x61626364. "1234" starts with a digit and is read as a number instead.
    if (text.size() == 4 && !std::isdigit(static_cast<unsigned char>(text.front()))) {
        VstInt32 id = 0;
        for (char c : text) {
            id = static_cast<VstInt32>((static_cast<std::uint32_t>(id) << 8) |
                                       static_cast<unsigned char>(c));
        }
        return id;
    }
    char* end = nullptr;
    errno = 0;
    // Base 0 accepts decimal, 0x hex and leading-zero octal. Values from INT32_MIN up to
    // UINT32_MAX are kept, and the upper ones wrap into the same 32 bits, e.g. 4294967295 becomes
    // -1.
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > UINT32_MAX) {
        throw UsageError("--expect-id takes four characters or a number, not \"" + text + "\"");
    }
    return static_cast<VstInt32>(static_cast<std::uint32_t>(value));
}

} // namespace

// Each byte, starting from the highest, must be printable and not a space, or else the whole ID is
// printed as a signed decimal; e.g. 0x61626364 gives "abcd" and 1 gives "1".
std::string uniqueIdText(VstInt32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(static_cast<std::uint32_t>(id) >> shift);
        if (!std::isprint(c) || c == ' ') {
            return std::to_string(id);
        }
        text += static_cast<char>(c);
    }
    return text;
}

Arguments parseArguments(std::span<const std::string> words) {
    const cli::Options options(words, kOptions);
    Arguments arguments;
    arguments.help = options.flag("--help");
    if (arguments.help) {
        return arguments;
    }
    Config& config = arguments.config;
    // A --plugin value goes in front of any positional path, so when both are given the positional
    // one is reported as unexpected.
    std::vector<std::string> paths = options.positional();
    if (auto plugin = options.value("--plugin")) {
        paths.insert(paths.begin(), *plugin);
    }
    if (paths.empty()) {
        throw UsageError("no plug-in to validate");
    }
    if (paths.size() > 1) {
        throw UsageError("unexpected argument " + paths[1]);
    }
    config.plugin = paths.front();
    if (auto strictness = options.value("--strictness")) {
        config.strictness = cli::integerOption("--strictness", *strictness, 1, 10);
    }
    if (auto seed = options.value("--seed")) {
        config.seed = cli::unsignedOption("--seed", *seed);
    }
    config.editorWindow = options.flag("--editor-window");
    if (auto id = options.value("--expect-id")) {
        config.expectations.uniqueId = parseUniqueId(*id);
    }
    if (auto gain = options.value("--max-gain")) {
        config.expectations.maxGain =
            static_cast<float>(cli::numberOption("--max-gain", *gain, 0.0, 1e6));
    }
    if (auto level = options.value("--level-parameter")) {
        config.expectations.levelParameter =
            cli::integerOption("--level-parameter", *level, 0, 1 << 20);
    }
    // The gain and level checks apply only to a plug-in identified by its ID, and a level
    // parameter only scales a gain limit, so each needs the option it depends on.
    if (!config.expectations.uniqueId &&
        (config.expectations.maxGain || config.expectations.levelParameter)) {
        throw UsageError("--max-gain and --level-parameter need --expect-id");
    }
    if (config.expectations.levelParameter && !config.expectations.maxGain) {
        throw UsageError("--level-parameter needs --max-gain");
    }
    if (auto timeout = options.value("--timeout")) {
        arguments.timeoutSeconds = cli::integerOption("--timeout", *timeout, 1, 86400);
    }
    // Each test runs in its own process unless --no-fork is given.
    arguments.isolate = !options.flag("--no-fork");
    arguments.tests = options.value("--test");
    arguments.reportFile = options.value("--report-file");
    return arguments;
}

std::vector<std::string> configWords(const Config& config) {
    std::vector<std::string> words = {"--plugin",     config.plugin,
                                      "--strictness", std::to_string(config.strictness),
                                      "--seed",       std::to_string(config.seed)};
    const Expectations& expected = config.expectations;
    if (expected.uniqueId) {
        words.insert(words.end(), {"--expect-id", std::to_string(*expected.uniqueId)});
    }
    if (expected.maxGain) {
        char gain[32];
        // %.9g keeps enough significant digits for any float to read back as the same value.
        std::snprintf(gain, sizeof gain, "%.9g", static_cast<double>(*expected.maxGain));
        words.insert(words.end(), {"--max-gain", gain});
    }
    if (expected.levelParameter) {
        words.insert(words.end(), {"--level-parameter", std::to_string(*expected.levelParameter)});
    }
    if (config.editorWindow) {
        words.push_back("--editor-window");
    }
    return words;
}

std::string usage() {
    return "[PATH] " + cli::usageText(kOptions);
}

void printHelp(std::FILE* out) {
    std::fprintf(out, "usage: %s %s\n\n", kProgramName, usage().c_str());
    std::fputs("Checks a VST 2.4 plug-in module (a Linux .so or a Windows DLL) the way a\n"
               "careful host would before trusting it: the entry points and the effect\n"
               "record, identity texts, programs and parameters, saved state, audio at many\n"
               "sample rates and block sizes, automation, hostile parameter values, two threads\n"
               "at once, the editor, and whether processReplacing allocates, locks or makes\n"
               "system calls. Each test runs in a process of its own, so a plug-in that crashes\n"
               "or hangs fails that test and the others still run. It prints one line per test\n"
               "and a summary, and exits 0 when every test passed, 1 when any failed and 2 on\n"
               "wrong usage.\n\n"
               "options:\n",
               out);
    std::fputs(cli::helpText(cli::kValidationRunOptions).c_str(), out);
    std::fputs("\nWhat you know of your own plug-in, checked when the module's unique ID "
               "matches:\n",
               out);
    std::fputs(cli::helpText(kExpectationOptions).c_str(), out);
    std::fputs("\n"
               "tests:\n",
               out);
    // One line per test, name and summary, in the order validationTests() returns them.
    for (const ValidationTest& test : validationTests()) {
        std::fprintf(out, "  %-22s %s\n", test.name, test.summary);
    }
}

} // namespace validator
