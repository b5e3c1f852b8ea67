// A host that drives each instance's editor from a thread of its own, on a
// private Xvfb server, and destroys the parent window before it closes the
// editor: every X error the plug-in meets must stay with the thread and the
// connection it belongs to, and the host's error handler must be untouched.
// The ThreadSanitizer run picks this suite by label.
// GoogleTest before Xlib: Xlib's macros None and Bool clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "tests/x11/x11_test_support.h"
// clang-format on

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using hosting::HostedPlugin;
using hosting::PluginModule;

constexpr int kThreads = 4;
constexpr auto kRunTime = std::chrono::seconds(3);

std::atomic<int> hostErrors{0};
int countHostError(Display* /*display*/, XErrorEvent* /*error*/) {
    ++hostErrors;
    return 0;
}

TEST(X11Threads, EditorsOnSeveralThreadsSurviveParentsDestroyedFirst) {
    auto server = x11test::XvfbServer::start();
    if (server == nullptr) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    std::string error;
    auto module = PluginModule::load(TARVOKIN_MODULE_PATH, &error);
    ASSERT_NE(module, nullptr) << error;
    hostErrors = 0;
    const XErrorHandler before = XSetErrorHandler(&countHostError);

    std::atomic<int> cycles{0};
    std::atomic<int> refusedOpens{0};
    std::atomic<int> missingChildren{0};
    const auto end = std::chrono::steady_clock::now() + kRunTime;
    auto host = [&](int number) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            ++refusedOpens;
            return;
        }
        auto plugin = HostedPlugin::create(*module);
        while (plugin != nullptr && std::chrono::steady_clock::now() < end) {
            const Window parent =
                XCreateSimpleWindow(display, DefaultRootWindow(display), 20 + 60 * number,
                                    20 + 40 * number, 440, 210, 0, 0, 0x303030);
            XMapWindow(display, parent);
            XSync(display, False);
            if (plugin->dispatch(effEditOpen, 0, 0,
                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent))) !=
                1) {
                ++refusedOpens;
            }
            plugin->dispatch(effEditIdle);
            const auto children = x11test::childrenOf(display, parent);
            if (children.size() != 1) {
                ++missingChildren;
            }
            // The host's window goes first; the editor meets a window that is gone.
            XDestroyWindow(display, parent);
            XSync(display, False);
            plugin->dispatch(effEditIdle);
            plugin->dispatch(effEditKeyDown, 'a');
            plugin->dispatch(effEditIdle);
            plugin->dispatch(effEditClose);
            ++cycles;
        }
        plugin.reset();
        XCloseDisplay(display);
    };
    std::vector<std::thread> hosts;
    for (int number = 0; number < kThreads; ++number) {
        hosts.emplace_back(host, number);
    }
    for (auto& thread : hosts) {
        thread.join();
    }

    EXPECT_GE(cycles.load(), kThreads * 4);
    EXPECT_EQ(refusedOpens.load(), 0);
    EXPECT_EQ(missingChildren.load(), 0) << "each editor had its window in its parent";
    EXPECT_EQ(hostErrors.load(), 0) << "no plug-in error reached the host's handler";
    EXPECT_EQ(XSetErrorHandler(before), &countHostError) << "the host's handler is in place";
}

} // namespace
