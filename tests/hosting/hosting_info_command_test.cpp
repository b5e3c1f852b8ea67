// The tarvokin tool's info subcommand and its error handling, and the panel
// subcommand's reading of its words, run as a program the way a user runs it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// exitCode stays -1 when the shell did not exit normally, such as on a signal.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// An unopened file gives empty text, so a missing output file reads as no output.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The tool's path is single-quoted, but arguments are pasted in as they are, so the shell splits
// them and callers quote paths themselves. Standard output and error go to temporary files named
// by process id, so separate test processes do not share them. Runs in one process reuse the
// names, and the files are removed after reading.
ToolRun runTool(const std::string& arguments) {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string stem = "tarvokin_info_test_" + std::to_string(getpid());
    const auto out = folder / (stem + ".out");
    const auto err = folder / (stem + ".err");
    const std::string command = std::string("'") + TARVOKIN_TOOL_PATH + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

// Counts newline characters only, so two lines where the second has no newline count 1.
int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Without --plugin the tool describes the built plug-in. Each expected piece is searched for on
// its own, so their order is not checked, and parameter rows are matched only up to the name.
TEST(InfoCommand, DescribesTheBuiltPlugInByDefault) {
    const ToolRun run = runTool("info");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* line : {
             "entry point    VSTPluginMain\n",
             "magic          0x56737450 (VstP, ok)\n",
             "effect name    Tarvokin\n",
             "vendor         mirel-dovka\n",
             "product        Tarvokin\n",
             "vendor version 1000\n",
             "VST version    2400\n",
             "unique ID      'tk67' 0x746B3637\n",
             "inputs         2\n",
             "outputs        2\n",
             "category       0 (unknown)\n",
             "parameters     38\n",
             "      0  Prob1 ",
             "     37  Output ",
             "programs       8 (current 0)\n",
             "      0  Init 1\n",
             "      7  Init 8\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << run.out;
    }
}

// This test is skipped where the package is missing. This plug-in exports only main, so the entry
// point line must show that name.
TEST(InfoCommand, DescribesAThirdPartyPlugInThatOnlyExportsMain) {
    const char* kPath = "/usr/lib/vst/MVerb-vst.so";
    if (!std::filesystem::exists(kPath)) {
        GTEST_SKIP() << kPath << " is not installed";
    }
    const ToolRun run = runTool(std::string("info --plugin ") + kPath);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("entry point    main\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("effect name    MVerb\n"), std::string::npos) << run.out;
}

// Failures with a named plug-in exit 1, whether the file is missing or is not a module. Mistakes
// in the command line exit 2. Either way standard output stays empty, and the error must begin
// with the expected prefix, since rfind from 0 only matches at the start. The empty command is not
// held to one line.
TEST(InfoCommand, FailuresAreOneLineOnStandardErrorWithANonZeroExit) {
    const struct {
        const char* arguments;
        int exitCode;
        const char* start;
    } kCases[] = {
        {"info --plugin /no/such/plugin.so", 1, "tarvokin info: "},
        {"info --plugin /etc/hostname", 1, "tarvokin info: "},
        {"info --plugin", 2, "tarvokin info: --plugin needs a value"},
        {"info --frobnicate", 2, "tarvokin info: unknown option --frobnicate"},
        {"info extra", 2, "tarvokin info: unexpected argument extra"},
        {"frobnicate", 2, "tarvokin: unknown command 'frobnicate'"},
        {"", 2, "usage: tarvokin"},
    };
    for (const auto& c : kCases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << c.arguments << ": " << run.err;
        if (c.arguments[0] != '\0') {
            EXPECT_EQ(countLines(run.err), 1) << c.arguments << ": " << run.err;
        }
    }
}

// All three help spellings must exit 0 and list info on an indented line. info --help must start
// with its own usage line.
TEST(InfoCommand, HelpListsTheCommands) {
    for (const char* arguments : {"--help", "-h", "help"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_NE(run.out.find("\n  info "), std::string::npos) << run.out;
    }
    const ToolRun run = runTool("info --help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: tarvokin info [--plugin PATH]\n", 0), 0u) << run.out;
}

// The panel reads --set and --program with render's reader and resolver:
// the same names, panel labels and values (tests/tools has the resolver's
// cases), and the same one-line errors.
TEST(PanelCommand, ReadsSettingsWithTheSharedResolver) {
    // The picture path is unique to each process and is quoted for the shell, because runTool
    // leaves arguments unquoted.
    const auto picture = std::filesystem::temp_directory_path() /
                         ("tarvokin_panel_test_" + std::to_string(getpid()) + ".png");
    const std::string out = "'" + picture.string() + "'";
    const struct {
        std::string arguments;
        int exitCode;
        const char* start;
    } kCases[] = {
        {"panel", 2, "tarvokin panel: no output file"},
        {"panel a.png b.png", 2, "tarvokin panel: more than one output file"},
        {"panel " + out + " --set", 2, "tarvokin panel: --set needs a value"},
        {"panel " + out + " --set Nonsense=1", 1, "tarvokin panel: unknown parameter \"Nonsense\""},
        {"panel " + out + " --set Note=1/7", 1, "tarvokin panel: no value of Note shows \"1/7\""},
        {"panel " + out + " --set Mix=40.5", 1,
         "tarvokin panel: Mix takes a whole percentage from 0 to 100"},
        {"panel " + out + " --set Step", 1, "tarvokin panel: --set needs NAME=VALUE"},
        {"panel " + out + " --program 8", 1, "tarvokin panel: no program 8"},
        {"panel " + out + " --program x", 2, "tarvokin panel: --program takes a whole number"},
    };
    // A missing value, two output files or a non-numeric program exit 2. The other errors here
    // exit 1, --set without an equals sign and program 8 included. No failure may leave the
    // picture behind.
    for (const auto& c : kCases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << c.arguments << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(picture)) << c.arguments;
    }
    // The accepted spellings include lower-case and upper-case names, the --set=NAME=VALUE form
    // and a percent sign. Each run must write a non-empty picture, which is removed before the
    // next run.
    for (const char* settings : {" --program 2 --set Step=1 --set duration=0.5 --set=MIX=0.25",
                                 " --set Step=12 --set Duration=60 --set Mix=40% --set Prob3=50"}) {
        const ToolRun drawn = runTool("panel " + out + settings);
        EXPECT_EQ(drawn.exitCode, 0) << settings << ": " << drawn.err;
        EXPECT_GT(std::filesystem::file_size(picture), 0u) << settings;
        std::filesystem::remove(picture);
    }
}

} // namespace
