// The UI in a real LV2 host: jalv (its GTK 3 build, which embeds X11 UIs
// through suil) runs the built bundle on a private Xvfb server, with a JACK
// server of its own on the dummy driver. jalv shows the panel; a drag and
// two clicks on it reach the plug-in's control ports as jalv holds them (its
// saved state); a preset chosen in jalv's menu shows on the panel as
// `tarvokin panel` draws the same settings.
// GoogleTest before Xlib: Xlib's macros None and Bool clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "tests/x11/x11_display_support.h"
// clang-format on

#include "core/panel_terms.h"
#include "core/parameter_ids.h"
#include "resources/panel_geometry.h"
#include "tests/lv2ui/child_process.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lv2uitest::ChildProcess;
using x11test::Pixels;
using Clock = std::chrono::steady_clock;

constexpr char kPluginUri[] = "urn:tarvokin:gate";

// Polls check every 100 ms until it holds or timeout passes.
bool eventually(const std::function<bool()>& check, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!check()) {
        if (Clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string readText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The symbols of the parameters' control ports, in parameter order.
std::string symbolOf(int index) {
    if (index < kParamLegato) {
        return "prob" + std::to_string(index - kParamProbability + 1);
    }
    if (index < kParamStep) {
        return "legato" + std::to_string(index - kParamLegato + 1);
    }
    const char* rest[] = {"step", "note", "declick", "duration", "mix", "output"};
    return rest[index - kParamStep];
}

using PortValues = std::map<std::string, double>;

// The control values in a state jalv saved: lv2:symbol "x" ; pset:value v.
PortValues savedValues(const std::string& turtle) {
    PortValues values;
    const std::regex port(R"re(lv2:symbol\s+"(\w+)"\s*;\s*pset:value\s+([-+0-9.eE]+))re");
    for (auto it = std::sregex_iterator(turtle.begin(), turtle.end(), port);
         it != std::sregex_iterator(); ++it) {
        values[(*it)[1]] = std::stod((*it)[2]);
    }
    return values;
}

// The lines "symbol = value" jalv printed from line first on.
PortValues printedValues(const std::string& log, std::size_t first, std::size_t* lines) {
    PortValues values;
    std::istringstream text(log);
    std::string line;
    std::size_t number = 0;
    const std::regex printed(R"(^(\w+) = ([-+0-9.eE]+)$)");
    while (std::getline(text, line)) {
        std::smatch match;
        if (number++ >= first && std::regex_match(line, match, printed)) {
            values[match[1]] = std::stod(match[2]);
        }
    }
    if (lines != nullptr) {
        *lines = number;
    }
    return values;
}

Pixels readPng(const fs::path& path) {
    Pixels pixels;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < pixels.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < pixels.width; ++x) {
                pixels.rgb.push_back(row[x] & 0xFFFFFFu);
            }
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

bool samePicture(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0) {
        return false;
    }
    const auto difference = x11test::compare(a, b, {0, 0, a.width, a.height});
    return difference.pixels <= a.width * a.height / 500 && difference.largest <= 64;
}

std::string point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

class JalvHost : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"jalv.gtk3", "jackd", "jack_wait", "xdotool", "stdbuf"}) {
            if (!x11test::haveProgram(program)) {
                GTEST_SKIP() << program << " is not installed";
            }
        }
        server = x11test::XvfbServer::start();
        if (server == nullptr) {
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        char pattern[] = "/tmp/tarvokin-jalv-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work = pattern;

        jackName = "tarvokin-lv2ui-" + std::to_string(getpid());
        const ChildProcess::Options jackOptions{
            {{"JACK_NO_AUDIO_RESERVATION", "1"}}, work.string(), (work / "jackd.log").string()};
        jack = std::make_unique<ChildProcess>(
            std::vector<std::string>{"jackd", "--no-realtime", "-n", jackName, "-d", "dummy", "-r",
                                     "48000", "-p", "256"},
            jackOptions);
        ASSERT_EQ(lv2uitest::runProgram({"jack_wait", "-s", jackName, "-w", "-t", "10"},
                                        std::chrono::seconds(15)),
                  0)
            << readText(work / "jackd.log");
    }

    void TearDown() override {
        jalv.reset();
        jack.reset();
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        if (!work.empty()) {
            std::error_code ignored;
            fs::remove_all(work, ignored);
        }
    }

    void startJalv() {
        const ChildProcess::Options options{
            {{"LV2_PATH", std::string(TARVOKIN_LV2_PATH) + ":/usr/lib/lv2"},
             {"JACK_DEFAULT_SERVER", jackName},
             {"JACK_NO_AUDIO_RESERVATION", "1"},
             {"HOME", work.string()},
             {"GSETTINGS_BACKEND", "memory"},
             {"NO_AT_BRIDGE", "1"}},
            work.string(),
            (work / "jalv.log").string()};
        // Line-buffered, so that what jalv prints can be read while it runs.
        jalv = std::make_unique<ChildProcess>(
            std::vector<std::string>{"stdbuf", "-oL", "jalv.gtk3", "--print-controls", kPluginUri},
            options);
    }

    std::string jalvLog() const { return readText(work / "jalv.log"); }

    // The panel's window: the one window of the panel's size that carries
    // the _XEventProc property every editor window of ours has.
    Window findPanel(Window from) {
        const Atom eventProc = XInternAtom(display, "_XEventProc", False);
        for (Window child : x11test::childrenOf(display, from)) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, child, &attributes) != 0 &&
                attributes.width == panel::kWidth && attributes.height == panel::kHeight) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                const bool marked =
                    XGetWindowProperty(display, child, eventProc, 0, 4, False, AnyPropertyType,
                                       &type, &format, &items, &after, &data) == Success &&
                    type != 0;
                if (data != nullptr) {
                    XFree(data);
                }
                if (marked) {
                    return child;
                }
            }
            if (const Window found = findPanel(child)) {
                return found;
            }
        }
        return 0;
    }

    // The top-level window that holds window: the child of the root above it.
    Window topLevelOf(Window window) {
        for (;;) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
                return 0;
            }
            if (children != nullptr) {
                XFree(children);
            }
            if (parent == root) {
                return window;
            }
            window = parent;
        }
    }

    CPoint onScreen(Window window) {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return {x, y};
    }

    Pixels panelPixels() {
        return x11test::readPixels(display, panelWindow, panel::kWidth, panel::kHeight);
    }

    // `tarvokin panel` for values in panel terms.
    Pixels toolPicture(const PortValues& values, const std::string& name) {
        std::vector<std::string> argv{TARVOKIN_TOOL, "panel", (work / name).string()};
        for (int index = 0; index < kNumParams; ++index) {
            const auto found = values.find(symbolOf(index));
            if (found == values.end()) {
                continue;
            }
            char hostValue[64];
            std::snprintf(hostValue, sizeof hostValue, "%.9f",
                          static_cast<double>(hostValueFromPanelTerms(index, found->second)));
            argv.push_back("--set");
            argv.push_back(std::to_string(index) + "=" + hostValue);
        }
        EXPECT_EQ(lv2uitest::runProgram(argv, std::chrono::seconds(30)), 0);
        return readPng(work / name);
    }

    // Waits until the panel shows picture; saves what it showed last.
    bool panelShows(const Pixels& picture, const std::string& png) {
        Pixels shown;
        const bool same = eventually(
            [&] {
                shown = panelPixels();
                return samePicture(shown, picture);
            },
            std::chrono::seconds(10));
        x11test::writePng(shown, x11test::artifactPath(png));
        return same;
    }

    // Keys for jalv's own window: the pointer rests on its menu bar, above the panel.
    void keysToJalv(const std::string& keys) {
        x11test::xdotool("mousemove " + point(panelOrigin.x + 300, panelOrigin.y - 10) + " key " +
                         keys);
    }

    std::unique_ptr<x11test::XvfbServer> server;
    Display* display = nullptr;
    fs::path work;
    std::string jackName;
    std::unique_ptr<ChildProcess> jack;
    std::unique_ptr<ChildProcess> jalv;
    Window panelWindow = 0;
    CPoint panelOrigin;
};

TEST_F(JalvHost, ShowsThePanelTakesItsEditsAndShowsAPresetChosenInTheHost) {
    startJalv();
    ASSERT_TRUE(eventually(
        [&] {
            panelWindow = findPanel(DefaultRootWindow(display));
            return panelWindow != 0 || !jalv->running();
        },
        std::chrono::seconds(20)));
    ASSERT_NE(panelWindow, 0u) << "jalv shows no panel:\n" << jalvLog();
    EXPECT_NE(jalvLog().find("UI:           urn:tarvokin:gate#ui"), std::string::npos);
    panelOrigin = onScreen(panelWindow);
    ASSERT_GT(panelOrigin.y, 0) << "jalv's menu bar sits above the panel";
    // The UI is ui:noUserResize, which jalv reads from the bundle: its window
    // keeps one size.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(display, topLevelOf(panelWindow), &hints, &supplied), 0);
    ASSERT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, hints.max_width);
    EXPECT_EQ(hints.min_height, hints.max_height);
    EXPECT_EQ(hints.min_width, panel::kWidth);

    // The default settings, as jalv printed them at its start.
    std::size_t lines = 0;
    ASSERT_TRUE(eventually([&] { return printedValues(jalvLog(), 0, &lines).size() >= 39; },
                           std::chrono::seconds(10)));
    const PortValues start = printedValues(jalvLog(), 0, &lines);
    ASSERT_TRUE(panelShows(toolPicture(start, "default.png"), "jalv_default.png"))
        << "the panel in jalv is not the default panel";

    // Step 2's probability dragged from the bottom to the top, legato 5 and
    // declick clicked.
    const panel::Rect slider = panel::stepSlider(1);
    const int x = panelOrigin.x + (slider.left + slider.right) / 2;
    x11test::xdotool("mousemove " + point(x, panelOrigin.y + slider.bottom - 4) + " mousedown 1");
    for (int y = slider.bottom - 4; y >= slider.top - 20; y -= 10) {
        x11test::xdotool("mousemove " + point(x, panelOrigin.y + y));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    x11test::xdotool("mouseup 1");
    for (const panel::Rect& r : {panel::legatoSwitch(4), panel::kDeclickSwitch}) {
        x11test::xdotool(
            "mousemove " +
            point(panelOrigin.x + (r.left + r.right) / 2, panelOrigin.y + (r.top + r.bottom) / 2) +
            " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    PortValues edited = start;
    edited.erase("enabled");
    edited["prob2"] = 100.0;
    edited["legato5"] = 1.0;
    edited["declick"] = 0.0;
    ASSERT_TRUE(panelShows(toolPicture(edited, "edited.png"), "jalv_edited.png"))
        << "the panel does not show the edits";

    // jalv saves the state it holds: File > Save (Ctrl+S), a name, Return
    // (repeated: the file chooser's completion may take the first).
    keysToJalv("ctrl+s");
    CRect dialog;
    ASSERT_TRUE(x11test::findWindowByName("Save State", dialog)) << jalvLog();
    x11test::xdotool("mousemove " + point(dialog.left + dialog.width() / 2, dialog.top + 300) +
                     " type state");
    const fs::path saved = work / "state" / "state.ttl";
    ASSERT_TRUE(eventually(
        [&] {
            if (!fs::exists(saved)) {
                x11test::xdotool("key Return");
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            return fs::exists(saved);
        },
        std::chrono::seconds(10)))
        << "jalv saved no state";
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the file is complete
    const PortValues held = savedValues(readText(saved));
    for (int index = 0; index < kNumParams; ++index) {
        const std::string symbol = symbolOf(index);
        ASSERT_EQ(held.count(symbol), 1u) << symbol;
        EXPECT_EQ(held.at(symbol), edited.at(symbol)) << symbol;
    }

    // A preset from jalv's Presets menu (F10, Right; its first preset is the
    // third entry, after Save and Delete): jalv prints the values it sets.
    const std::size_t printedBefore = lines;
    keysToJalv("F10 Right Down Down Down Return");
    PortValues preset;
    ASSERT_TRUE(eventually(
        [&] {
            preset = printedValues(jalvLog(), printedBefore, nullptr);
            return preset.size() >= static_cast<std::size_t>(kNumParams);
        },
        std::chrono::seconds(10)))
        << "jalv printed no preset:\n"
        << jalvLog();
    EXPECT_NE(preset, edited) << "every preset differs from the edited settings";
    EXPECT_TRUE(panelShows(toolPicture(preset, "preset.png"), "jalv_preset.png"))
        << "the panel does not show the preset";
    EXPECT_TRUE(jalv->running()) << jalvLog();
}

} // namespace
