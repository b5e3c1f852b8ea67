/*
 * Replaces this process with another program through execv, so the program's output and exit
 * status become this process's.
 */
#include "cli/hand_over.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace cli {

void handOver(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    // The copy gives execv the non-const char pointers it takes.
    std::vector<std::string> words = args;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // exec discards stdio buffers, so pending output is written first.
    std::fflush(stdout);
    std::fflush(stderr);
    execv(name.c_str(), argv.data());
    // execv returns only when it fails.
    throw std::runtime_error("cannot run " + name + ": " + std::strerror(errno));
}

} // namespace cli
