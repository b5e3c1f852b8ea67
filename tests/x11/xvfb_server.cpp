/*
 * Finds and starts a private Xvfb, and stops it again. start checks PATH with haveProgram, spawns
 * Xvfb with -displayfd naming a pipe's write end, reads the display number up to a newline
 * (waiting at most 10 s for each byte), and points DISPLAY at ":" plus that number. The destructor
 * sends SIGTERM and reaps the process, but only when one was spawned.
 */
#include "tests/x11/xvfb_server.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace x11test {

bool haveProgram(const char* name) {
    const char* path = std::getenv("PATH");
    // With no PATH set, only /usr/bin and /bin are searched; empty PATH entries are skipped.
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<XvfbServer> XvfbServer::start() {
    if (!haveProgram("Xvfb")) {
        return nullptr;
    }
    int ends[2];
    if (pipe(ends) != 0) {
        return nullptr;
    }
    // The write end's descriptor number goes to Xvfb as text; the spawned process inherits the
    // descriptor because the pipe was made without close-on-exec.
    const std::string fd = std::to_string(ends[1]);
    std::vector<std::string> words{"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                   "1024x768x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    auto server = std::unique_ptr<XvfbServer>(new XvfbServer);
    if (posix_spawnp(&server->pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) {
        close(ends[0]);
        close(ends[1]);
        // A pid of -1 makes the destructor skip kill and waitpid.
        server->pid = -1;
        return nullptr;
    }
    // The parent drops its copy of the write end so read reports end of file if Xvfb exits without
    // writing.
    close(ends[1]);
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (read(ends[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(ends[0]);
    if (number.empty()) {
        return nullptr; // the destructor stops the process
    }
    server->displayName = ":" + number;
    // Overwriting DISPLAY makes later XOpenDisplay(nullptr) calls in this process reach this
    // server.
    setenv("DISPLAY", server->displayName.c_str(), 1);
    return server;
}

XvfbServer::~XvfbServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

} // namespace x11test
