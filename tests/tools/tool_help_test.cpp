// Each command's --help against what the command reads and what the command
// reference says: every option the help names is taken by the command (a run
// with it succeeds), the usage line and the option list name the same
// options, and docs/commands.md lists exactly those. A command that reads an
// option its table does not hold fails every run (cli::Options refuses the
// lookup), so a successful run also shows that the help misses nothing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An option as the help shows it: its name and what its value is ("" for a flag).
struct ShownOption {
    std::string name;
    std::string value;
    bool operator==(const ShownOption&) const = default;
};

class CommandHelp : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tool-help-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeInput(path("in.wav"));
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // A quarter of a second of stereo noise-free ramp.
    static void writeInput(const std::string& file) {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(handle, nullptr);
        std::vector<float> samples(2 * 11025);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<float>(i % 100) / 200.0f;
        }
        sf_writef_float(handle, samples.data(), 11025);
        sf_close(handle);
    }

    ToolRun run(const std::string& arguments) const {
        const std::string command = std::string("'") + TARVOKIN_TOOL_PATH + "' " + arguments +
                                    " >'" + path("out.txt") + "' 2>'" + path("err.txt") + "'";
        const int status = std::system(command.c_str());
        ToolRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(path("out.txt"));
        result.err = readFile(path("err.txt"));
        return result;
    }

    // The words before any option that make a command do its whole job.
    std::string operands(const std::string& command) const {
        const std::map<std::string, std::string> kOperands = {
            {"info", ""},
            {"render", path("in.wav") + " " + path("out.wav")},
            {"demo", path("demo")},
            {"panel", path("panel.png")},
            {"validate", "--test scan"},
        };
        return kOperands.at(command);
    }

    fs::path folder;
};

// A value each kind of option takes, by what the help calls it. An option
// with a new kind of value fails the test until it has one here.
std::string sampleValue(const ShownOption& option) {
    const std::map<std::string, std::string> kSamples = {
        {"", ""},
        {"PATH", TARVOKIN_MODULE_PATH},
        {"BPM", "96"},
        {"B", "0.5"},
        {"N", "2"},
        {"F", "3"},
        {"NAME=VALUE", "Step=12"},
        {"1..10", "1"},
        {"NAME,...", "scan"},
        {"S", "60"},
    };
    const auto found = kSamples.find(option.value);
    if (found == kSamples.end()) {
        ADD_FAILURE() << "no sample value for " << option.name << " " << option.value;
        return "";
    }
    return found->second;
}

// The options of the usage line, "[--name VALUE]" or "[--name VALUE ...]".
std::vector<ShownOption> usageOptions(const std::string& help) {
    const std::string usage = help.substr(0, help.find('\n'));
    static const std::regex kBracket(R"(\[(--[a-z-]+)(?: ([^\] ]+))?(?: \.\.\.)?\])");
    std::vector<ShownOption> found;
    for (std::sregex_iterator it(usage.begin(), usage.end(), kBracket), end; it != end; ++it) {
        found.push_back({(*it)[1], (*it)[2]});
    }
    return found;
}

// The options of the list after "options:", one a line: "  --name VALUE  help".
std::vector<ShownOption> listedOptions(const std::string& help) {
    static const std::regex kLine(R"(^  (--[a-z-]+)(?: ([^ ]+))?(?: \.\.\.)?  )");
    std::vector<ShownOption> found;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, kLine)) {
            found.push_back({match[1], match[2]});
        }
    }
    return found;
}

// The options the command reference gives a command: the rows of the table
// in its section, "| `--name VALUE` | ...".
std::vector<ShownOption> documentedOptions(const std::string& command) {
    const std::string doc = readFile(TARVOKIN_COMMANDS_DOC);
    const std::string heading = "\n## `tarvokin " + command;
    const std::size_t start = doc.find(heading);
    if (start == std::string::npos) {
        ADD_FAILURE() << "docs/commands.md has no section for " << command;
        return {};
    }
    const std::size_t end = doc.find("\n## ", start + heading.size());
    std::istringstream lines(doc.substr(start, end - start));
    static const std::regex kRow(R"(^\| `(--[a-z-]+)(?: ([^`]+?))?(?: \.\.\.)?` \|)");
    std::vector<ShownOption> found;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, kRow)) {
            found.push_back({match[1], match[2]});
        }
    }
    return found;
}

std::string names(const std::vector<ShownOption>& options) {
    std::string text;
    for (const ShownOption& option : options) {
        text += " " + option.name + (option.value.empty() ? "" : " " + option.value);
    }
    return text;
}

TEST_F(CommandHelp, NamesEveryOptionEachCommandTakesAndNoOther) {
    for (const std::string command : {"info", "render", "demo", "panel", "validate"}) {
        SCOPED_TRACE(command);
        const ToolRun help = run(command + " --help");
        ASSERT_EQ(help.exitCode, 0) << help.err;
        ASSERT_EQ(help.out.rfind("usage: tarvokin " + command, 0), 0u) << help.out;
        const std::vector<ShownOption> listed = listedOptions(help.out);
        ASSERT_FALSE(listed.empty()) << help.out;
        EXPECT_EQ(names(usageOptions(help.out)), names(listed)) << help.out;
        EXPECT_EQ(names(documentedOptions(command)), names(listed))
            << "docs/commands.md and " << command << " --help differ";

        const ToolRun bare = run(command + " " + operands(command));
        EXPECT_EQ(bare.exitCode, 0) << bare.err;
        for (const ShownOption& option : listed) {
            const std::string arguments =
                command + " " + operands(command) + " " + option.name + " " + sampleValue(option);
            const ToolRun given = run(arguments);
            EXPECT_EQ(given.exitCode, 0) << arguments << "\n" << given.err;
        }
        const ToolRun unknown = run(command + " " + operands(command) + " --no-such-option");
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_NE(unknown.err.find("unknown option --no-such-option"), std::string::npos)
            << unknown.err;
    }
}

// The options render gained last are the ones a hand-written usage forgot.
TEST_F(CommandHelp, RenderListsItsPositionOptions) {
    const ToolRun help = run("render --help");
    for (const char* option : {"[--position-grid N]", "[--position-jitter F]", "[--stopped]"}) {
        EXPECT_NE(help.out.substr(0, help.out.find('\n')).find(option), std::string::npos)
            << option << " missing from\n"
            << help.out;
    }
}

// A command's usage in an error is the same generated line as in its help.
TEST_F(CommandHelp, ErrorsQuoteTheUsageOfTheHelp) {
    for (const std::string command : {"info", "render", "demo", "panel", "validate"}) {
        const ToolRun help = run(command + " --help");
        const std::string usage = help.out.substr(7, help.out.find('\n') - 7);
        const ToolRun wrong = run(command + " --no-such-option");
        EXPECT_NE(wrong.err.find("(usage: " + usage + ")\n"), std::string::npos)
            << command << ": " << wrong.err;
    }
}

} // namespace
