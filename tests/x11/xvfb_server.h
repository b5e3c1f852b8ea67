// An Xvfb server of our own for the real-window suites and benchmarks: a free
// display number (Xvfb picks it through -displayfd), DISPLAY pointing at it
// while it runs.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

namespace x11test {

// True when the program is found on PATH.
bool haveProgram(const char* name);

class XvfbServer {
public:
    // Null when Xvfb is missing or does not start.
    static std::unique_ptr<XvfbServer> start();
    ~XvfbServer();
    const std::string& name() const { return displayName; }

private:
    pid_t pid = -1;
    std::string displayName;
};

} // namespace x11test
