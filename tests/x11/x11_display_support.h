// What the real-window tests need of an X server, whatever plug-in format
// they host: a private Xvfb server (xvfb_server.h), pixel reads and PNG screenshots, the
// window tree, xdotool, and picture comparison.
#pragma once

#include "gui/gui_types.h"
#include "tests/x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace x11test {

// The pixels of a window (or part of the root) as 0xRRGGBB words.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};
Pixels readPixels(Display* display, Window window, int width, int height);
bool writePng(const Pixels& pixels, const std::string& path);
// Where the tests keep their screenshots.
std::string artifactPath(const std::string& file);

// The children of window, as XQueryTree lists them.
std::vector<Window> childrenOf(Display* display, Window window);

// Runs an xdotool command line (arguments after "xdotool"); false on failure.
bool xdotool(const std::string& arguments);
// The geometry of the first visible window named name, asking attempts
// times 50 ms apart.
bool findWindowByName(const std::string& name, CRect& onScreen, int attempts = 60);

// How many pixels differ between two pictures of the same size inside area,
// and the largest difference of one channel among them.
struct Difference {
    int pixels = 0;
    int largest = 0;
};
Difference compare(const Pixels& a, const Pixels& b, const CRect& area);

} // namespace x11test
