/*
 * Helpers for the real-window tests. readPixels and writePng move pictures between the X server,
 * Pixels and PNG files, and artifactPath chooses where those files go. childrenOf, xdotool and
 * findWindowByName inspect and drive the window tree. compare measures how far two equal-sized
 * pictures differ.
 */
#include "tests/x11/x11_display_support.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace x11test {

Pixels readPixels(Display* display, Window window, int width, int height) {
    Pixels pixels;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // When XGetImage fails, the result keeps width and height 0 and an empty rgb, so callers can
    // detect the failure by its size.
    if (image == nullptr) {
        return pixels;
    }
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.rgb[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return pixels;
}

bool writePng(const Pixels& pixels, const std::string& path) {
    // CAIRO_FORMAT_RGB24 stores each pixel as a 32-bit word with the top byte unused, so Pixels
    // words copy in directly. Rows are addressed through the stride because a row may be longer
    // than width * 4 bytes. Cairo needs a flush before direct writes and mark_dirty after them.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < pixels.width; ++x) {
            row[x] = pixels.at(x, y);
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

std::string artifactPath(const std::string& file) {
    const std::filesystem::path folder = TARVOKIN_X11_ARTIFACTS;
    // Creates the folder on first use and does nothing when it already exists.
    std::filesystem::create_directories(folder);
    return (folder / file).string();
}

std::vector<Window> childrenOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    // XQueryTree returns nonzero on success, and only then is the list copied. The list is freed
    // whenever it was set, even after a failure.
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        result.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return result;
}

bool xdotool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    // The command's output is discarded, and the result is true only when the shell reports exit
    // status 0.
    return std::system(command.c_str()) == 0;
}

bool findWindowByName(const std::string& name, CRect& onScreen, int attempts) {
    // The ^ and $ anchors make the name an exact match. --shell prints lines such as X=40, which
    // each sscanf pattern picks out; a line that doesn't match leaves its variable unchanged.
    const std::string command = "xdotool search --onlyvisible --name '^" + name +
                                "$' getwindowgeometry --shell 2>/dev/null";
    for (int attempt = 0; attempt < attempts; ++attempt) {
        FILE* output = popen(command.c_str(), "r");
        if (output == nullptr) {
            return false;
        }
        int x = -1;
        int y = -1;
        int width = -1;
        int height = -1;
        char line[128];
        while (std::fgets(line, sizeof line, output) != nullptr) {
            std::sscanf(line, "X=%d", &x);
            std::sscanf(line, "Y=%d", &y);
            std::sscanf(line, "WIDTH=%d", &width);
            std::sscanf(line, "HEIGHT=%d", &height);
        }
        pclose(output);
        // A width or height still at -1 means no visible window matched yet, so the search repeats
        // 50 ms later. With the default of 60 attempts that is about three seconds.
        if (width > 0 && height > 0) {
            onScreen = {x, y, x + width, y + height};
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Both pictures must cover area, because at() does no bounds check. For example, p = 0x102030 and
// q = 0x102050 count one pixel; blue differs by 0x20, so largest becomes 32 unless a larger
// difference is found.
Difference compare(const Pixels& a, const Pixels& b, const CRect& area) {
    Difference difference;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = a.at(x, y);
            const std::uint32_t q = b.at(x, y);
            if (p == q) {
                continue;
            }
            ++difference.pixels;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                       static_cast<int>((q >> shift) & 0xFF));
                difference.largest = std::max(difference.largest, d);
            }
        }
    }
    return difference;
}

} // namespace x11test
