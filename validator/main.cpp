// vst24-validate: checks any VST 2.4 plug-in the way a strict host would
// before trusting it, one line per test, a summary, and a non-zero exit on any
// failure. Each test runs in a process of its own (validator/isolation.h), so
// a plug-in that crashes or hangs is reported and the remaining tests still
// run. "--report-file PATH" is the program's own: it runs one test in such a
// process and writes the report there.
#include "cli/options.h"
#include "validator/arguments.h"
#include "validator/isolation.h"
#include "validator/tests.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace validator {
namespace {

using cli::UsageError;

// The order matters: validate uses these values as indexes into counts[] (passed 0, failed 1,
// skipped 2), and the summary prints them in that order.
enum class Outcome { passed, failed, skipped };

// The outcome starts as failed, so a report that never reaches a status line counts as a failure.
struct Result {
    Outcome outcome = Outcome::failed;
    std::vector<std::string> messages;
    double seconds = 0.0;
};

// The lines a test's process hands back: "fail TEXT", "note TEXT", "skip TEXT",
// and "done" as the last one.
std::string encode(const Context& context) {
    std::string lines;
    for (const std::string& message : context.messages()) {
        std::string line = message;
        // Newlines are flattened so that each message stays on a single report line, because
        // decode splits the report on newlines.
        std::replace(line.begin(), line.end(), '\n', ' ');
        // Texts stored by Context::note carry "note: ". They are written as "note " lines with
        // those six characters removed.
        const bool isNote = line.rfind("note: ", 0) == 0;
        // When the test was skipped, every message gets the "skip" tag, notes included.
        lines += context.skipped() ? "skip " : isNote ? "note " : "fail ";
        lines += isNote ? line.substr(6) : line;
        lines += '\n';
    }
    // Context keeps only a few texts but counts every failure. With 9 failures and 6 kept
    // messages, this adds "fail (9 failures in all)".
    if (context.failures() > static_cast<int>(context.messages().size())) {
        lines += "fail (" + std::to_string(context.failures()) + " failures in all)\n";
    }
    // The last line is a status word. Failed wins over skipped, so a test that both failed and
    // skipped reports failed.
    lines += context.failed() ? "failed\n" : context.skipped() ? "skipped\n" : "passed\n";
    return lines;
}

// Each status word sets the outcome. A "note " line gets back its "note: " prefix. Any other line
// longer than five characters loses its five-character tag, so "fail x" becomes "x". Shorter lines
// are ignored.
Result decode(const std::string& lines) {
    Result result;
    bool finished = false;
    std::istringstream stream(lines);
    for (std::string line; std::getline(stream, line);) {
        if (line == "passed" || line == "failed" || line == "skipped") {
            result.outcome = line == "passed"   ? Outcome::passed
                             : line == "failed" ? Outcome::failed
                                                : Outcome::skipped;
            finished = true;
        } else if (line.rfind("note ", 0) == 0) {
            result.messages.push_back("note: " + line.substr(5));
        } else if (line.size() > 5) {
            result.messages.push_back(line.substr(5));
        }
    }
    // A report cut short, for example by a crash, fails even if the messages received so far
    // looked harmless.
    if (!finished) {
        result.outcome = Outcome::failed;
    }
    return result;
}

std::string runInContext(const ValidationTest& test, const Config& config, std::size_t number) {
    // The seed passed to Context is the test's index in the full table plus one. A test therefore
    // gets the same random stream whether it runs in process, forked, or in a new process.
    Context context(config, number + 1);
    try {
        test.run(context);
    } catch (const std::exception& error) {
        context.fail(std::string("stopped: ") + error.what());
    }
    return encode(context);
}

// Runs one test in its own process and waits at most `timeoutSeconds`.
Result runTestIsolated(const ValidationTest& test, const Config& config, std::size_t number,
                       int timeoutSeconds) {
    // These words rebuild the same settings plus "--test NAME" for a test run in a newly started
    // process.
    std::vector<std::string> childArguments = configWords(config);
    childArguments.insert(childArguments.end(), {"--test", test.name});
    const IsolatedRun run = runIsolated([&] { return runInContext(test, config, number); },
                                        childArguments, timeoutSeconds);
    Result result = decode(run.report);
    // A timeout or an abnormal end overrides the partial report. A child that wrote "passed" and
    // then died still fails.
    if (run.timedOut) {
        result.outcome = Outcome::failed;
        result.messages.push_back("did not finish within " + std::to_string(timeoutSeconds) +
                                  " s (killed)");
    } else if (!run.abnormalEnd.empty()) {
        result.outcome = Outcome::failed;
        result.messages.push_back(run.abnormalEnd);
    }
    // The plug-in's last printed lines are attached only to failures, to help explain them.
    if (result.outcome == Outcome::failed) {
        for (const std::string& line : run.printed) {
            result.messages.push_back("plug-in printed: " + line);
        }
    }
    return result;
}

// The test process's side of a run in a new process: one test, its report
// to a file, and an immediate end.
[[noreturn]] void runAsTestProcess(const ValidationTest& test, const Config& config,
                                   std::size_t number, const std::string& reportPath) {
    prepareTestProcess();
    const std::string report = runInContext(test, config, number);
    std::FILE* file = std::fopen(reportPath.c_str(), "wb");
    // The report counts as written only when the open, the full write and the close all succeed.
    // Otherwise the exit status 1 tells the parent something went wrong.
    bool written = file != nullptr;
    if (file != nullptr) {
        written = std::fwrite(report.data(), 1, report.size(), file) == report.size();
        written = std::fclose(file) == 0 && written;
    }
    endTestProcess(written ? 0 : 1);
}

Result runInProcess(const ValidationTest& test, const Config& config, std::size_t number) {
    return decode(runInContext(test, config, number));
}

// With no names given, every test is selected in table order. Otherwise the comma list is taken in
// the order given, a repeated name runs again, and an unknown name throws a UsageError that lists
// all known tests.
std::vector<const ValidationTest*> selectTests(const std::optional<std::string>& names) {
    const auto tests = validationTests();
    std::vector<const ValidationTest*> chosen;
    if (!names) {
        for (const ValidationTest& test : tests) {
            chosen.push_back(&test);
        }
        return chosen;
    }
    std::istringstream list(*names);
    for (std::string name; std::getline(list, name, ',');) {
        const auto found = std::find_if(tests.begin(), tests.end(),
                                        [&](const ValidationTest& t) { return name == t.name; });
        if (found == tests.end()) {
            std::string known;
            for (const ValidationTest& test : tests) {
                known += known.empty() ? "" : ", ";
                known += test.name;
            }
            throw UsageError("unknown test '" + name + "' (tests: " + known + ")");
        }
        chosen.push_back(&*found);
    }
    return chosen;
}

const char* outcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::passed:
        return "PASS";
    case Outcome::skipped:
        return "SKIP";
    default:
        return "FAIL";
    }
}

int validate(const Arguments& arguments) {
    const Config& config = arguments.config;
    const auto tests = selectTests(arguments.tests);
    const auto allTests = validationTests();
    if (arguments.reportFile) {
        // A report-file run serves exactly one test, and runAsTestProcess never returns.
        if (tests.size() != 1) {
            throw UsageError("--report-file runs exactly one --test");
        }
        // The test's number is its index in validationTests(), found by pointer difference, so its
        // seed does not depend on which subset was selected.
        const auto number = static_cast<std::size_t>(tests.front() - allTests.data());
        runAsTestProcess(*tests.front(), config, number, *arguments.reportFile);
    }

    std::printf("validating %s (strictness %d, seed %llu)\n", config.plugin.c_str(),
                config.strictness, static_cast<unsigned long long>(config.seed));
    int counts[3] = {0, 0, 0};
    for (const ValidationTest* test : tests) {
        const std::size_t number = static_cast<std::size_t>(test - allTests.data());
        const auto start = std::chrono::steady_clock::now();
        Result result = arguments.isolate
                            ? runTestIsolated(*test, config, number, arguments.timeoutSeconds)
                            : runInProcess(*test, config, number);
        // When the test is isolated, the time includes starting and reaping the test process.
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++counts[static_cast<int>(result.outcome)];
        std::printf("%s  %-16s %6.2f s  %s\n", outcomeText(result.outcome), test->name,
                    result.seconds, test->summary);
        for (const std::string& message : result.messages) {
            std::printf("      %s\n", message.c_str());
        }
        // Flushing after each test shows its lines as soon as it finishes, before a later test
        // hangs or is killed.
        std::fflush(stdout);
    }
    std::printf("summary: %d passed, %d failed, %d skipped\n", counts[0], counts[1], counts[2]);
    // Skipped tests do not change the exit status; only a failure makes it 1.
    return counts[static_cast<int>(Outcome::failed)] > 0 ? 1 : 0;
}

} // namespace
} // namespace validator

int main(int argc, char** argv) {
    using namespace validator;
    const std::vector<std::string> words(argv + 1, argv + argc);
    try {
        const Arguments arguments = parseArguments(words);
        if (arguments.help) {
            printHelp(stdout);
            return 0;
        }
        return validate(arguments);
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "%s: %s (usage: %s %s)\n", kProgramName, error.what(), kProgramName,
                     usage().c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgramName, error.what());
        return 1;
    }
}
