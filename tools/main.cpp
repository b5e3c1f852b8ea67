// tarvokin: a command-line VST 2.4 host. Each subcommand is one source file;
// the table of them is TARVOKIN_COMMANDS in tools/command.h.
#include "tools/command.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace tarvokin {
namespace {

// TARVOKIN_COMMANDS invokes the entry macro once for each command, and each invocation expands to
// one Command initializer, so lookup and the usage listing follow the table's order.
constexpr Command kCommands[] = {
#define TARVOKIN_COMMAND_ENTRY(name, function, operands, options, help)                            \
    {name, function, operands, options, help},
    TARVOKIN_COMMANDS(TARVOKIN_COMMAND_ENTRY)
#undef TARVOKIN_COMMAND_ENTRY
};

// Called with stderr when no arguments are given (exit 2) and with stdout for help (exit 0). Names
// are padded to 10 columns; %.*s prints the string_views by length, since they need not end in
// NUL.
void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: tarvokin COMMAND [OPTIONS]\n"
                      "       tarvokin COMMAND --help\n"
                      "       tarvokin --version\n\n"
                      "A VST 2.4 host for the command line. The plug-in is the Tarvokin module\n"
                      "built or installed with this tool unless --plugin PATH names another.\n\n"
                      "commands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %-10.*s %.*s\n", static_cast<int>(command.name.size()),
                     command.name.data(), static_cast<int>(command.help.size()),
                     command.help.data());
    }
}

// "tarvokin render IN OUT [--plugin PATH] ...": the operands, then the options
// from the table the command reads.
std::string usageLine(const Command& command) {
    // Empty parts are skipped, so a command with no operands or no options gets no doubled spaces.
    std::string line = "tarvokin " + std::string(command.name);
    for (const std::string& part :
         {std::string(command.operands), cli::usageText(command.options)}) {
        if (!part.empty()) {
            line += " " + part;
        }
    }
    return line;
}

// The "options:" section is printed only when the command reads options.
void printCommandHelp(std::FILE* out, const Command& command) {
    std::fprintf(out, "usage: %s\n%.*s\n", usageLine(command).c_str(),
                 static_cast<int>(command.help.size()), command.help.data());
    if (!command.options.empty()) {
        std::fprintf(out, "\noptions:\n%s", cli::helpText(command.options).c_str());
    }
}

// Exact, case-sensitive match; returns nullptr when no command has the name.
const Command* findCommand(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

bool asksForHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

// Only a help flag in the first argument is handled here; later words go to the command untouched.
// A UsageError exits with 2 and the usage line, any other std::exception exits with 1, and catch
// clauses are tried in order so the UsageError handler wins.
int runCommand(const Command& command, std::span<const std::string> args) {
    if (!args.empty() && asksForHelp(args.front())) {
        printCommandHelp(stdout, command);
        return 0;
    }
    // A NUL-terminated copy of the name, for the %s in the error messages.
    const std::string name(command.name);
    try {
        return command.run(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tarvokin %s: %s (usage: %s)\n", name.c_str(), error.what(),
                     usageLine(command).c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvokin %s: %s\n", name.c_str(), error.what());
        return 1;
    }
}

} // namespace
} // namespace tarvokin

int main(int argc, char** argv) {
    using namespace tarvokin;
    // argv[0] is left out, so words holds only the command and its arguments.
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        printUsage(stderr);
        return 2;
    }
    if (words.front() == "--version") {
        std::printf("tarvokin %s\n", TARVOKIN_VERSION);
        return 0;
    }
    // "help NAME" or "--help NAME" shows that command's help; an unknown or missing NAME falls
    // back to the general usage, and both exit with 0.
    if (asksForHelp(words.front()) || words.front() == "help") {
        if (words.size() > 1) {
            if (const Command* command = findCommand(words[1])) {
                printCommandHelp(stdout, *command);
                return 0;
            }
        }
        printUsage(stdout);
        return 0;
    }
    const Command* command = findCommand(words.front());
    if (command == nullptr) {
        std::fprintf(stderr, "tarvokin: unknown command '%s' (see tarvokin --help)\n",
                     words.front().c_str());
        return 2;
    }
    // subspan(1) drops the command word, so the command sees only its own arguments.
    return runCommand(*command, std::span<const std::string>(words).subspan(1));
}
