// The Step and Note lists never hold the host's thread for good: a list that
// cannot take its grabs (another client holds them) does not stay up, and a
// list left alone closes by itself. Each case has a watchdog that closes a
// list still up long after it should have gone, so a fault fails the test
// instead of hanging it.
// The fixture brings GoogleTest in before Xlib (Xlib's None and Bool clash).
// clang-format off
#include "tests/x11/x11_host_fixture.h"
// clang-format on

#include "gui/cframe.h"
#include "gui/coption_menu.h"
#include "gui/posix/x11_window.h"
#include "platform/services.h"
#include "tests/gui/recording_frame_owner.h"

#include <X11/keysym.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using hosting::HostedPlugin;
using hosting::PluginModule;
using x11test::childrenOf;
using x11test::topLevelWindowsNamed;
using Clock = std::chrono::steady_clock;

constexpr const char* kListName = "Tarvokin menu";

CPoint centreOf(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Waits on its own thread until done is set; if that takes longer than
// patience, it runs rescue (on its own connection) and notes that it had to.
class Watchdog {
public:
    template <typename Rescue>
    Watchdog(std::chrono::milliseconds patience, Rescue rescue)
        : thread([this, patience, rescue] {
              const auto end = Clock::now() + patience;
              while (!done.load() && Clock::now() < end) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              if (!done.load()) {
                  rescued = true;
                  rescue();
              }
          }) {}
    ~Watchdog() { finish(); }
    void finish() {
        done = true;
        if (thread.joinable()) {
            thread.join();
        }
    }
    bool hadToRescue() const { return rescued.load(); }

private:
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread thread;
};

// Closes every list that is up with an Escape of its own.
void escapeEveryList() {
    if (Display* own = XOpenDisplay(nullptr)) {
        for (Window list : topLevelWindowsNamed(own, kListName)) {
            x11test::sendKey(own, list, XK_Escape);
        }
        XCloseDisplay(own);
    }
}

using X11Popup = x11test::X11HostFixture;

// Another client holds the pointer and keyboard grabs while the Step menu is
// clicked: the list gives up after its half second of retries, effEditIdle
// returns, nothing changes, and no list is left on the screen.
TEST_F(X11Popup, ForeignGrabsKeepTheListFromHoldingTheHost) {
    std::string error;
    auto module = PluginModule::load(TARVOKIN_MODULE_PATH, &error);
    ASSERT_NE(module, nullptr) << error;
    auto plugin = HostedPlugin::create(*module, {}, &error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)), 1);
    x11test::idleFor(*plugin, 2);
    const auto children = childrenOf(display, host);
    ASSERT_EQ(children.size(), 1u);
    CRect menu;
    {
        x11test::PanelTwin twin;
        menu = twin.controlRect(32);
    }

    Display* grabber = XOpenDisplay(nullptr);
    ASSERT_NE(grabber, nullptr);
    const Window grabbing =
        XCreateSimpleWindow(grabber, DefaultRootWindow(grabber), 600, 500, 40, 40, 0, 0, 0);
    XMapWindow(grabber, grabbing);
    XSync(grabber, False);
    ASSERT_EQ(XGrabPointer(grabber, grabbing, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           0, 0, CurrentTime),
              GrabSuccess);
    ASSERT_EQ(XGrabKeyboard(grabber, grabbing, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(grabber, False);

    plugin->clearRequests();
    click(children.front(), centreOf(menu));
    const auto start = Clock::now();
    {
        // The rescue lets go of the grabs on the grabber's behalf by closing
        // its connection, then closes the list.
        Watchdog watchdog(std::chrono::seconds(8), [grabber] {
            XCloseDisplay(grabber);
            escapeEveryList();
        });
        plugin->dispatch(effEditIdle);
        watchdog.finish();
        EXPECT_FALSE(watchdog.hadToRescue()) << "the list held the host's thread";
        if (!watchdog.hadToRescue()) {
            XCloseDisplay(grabber);
        }
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_LT(took.count(), 3000);
    EXPECT_TRUE(topLevelWindowsNamed(display, kListName).empty());
    for (const hosting::Request& request : plugin->requests()) {
        EXPECT_NE(request.opcode, audioMasterAutomate);
        EXPECT_NE(request.opcode, audioMasterBeginEdit);
    }
    EXPECT_FLOAT_EQ(plugin->getParameter(32), 7.0f / 15.0f);
    plugin->dispatch(effEditClose);
}

std::atomic<std::uint32_t> fakeNow{0};

// A list nobody touches closes by itself. The clock runs a second per
// reading here, so the bound comes after a few dozen turns of the list's loop.
TEST_F(X11Popup, AListLeftAloneClosesByItself) {
    guitest::Recorder owner;
    CFrame frame({0, 0, kPanelWidth, kPanelHeight}, reinterpret_cast<void*>(host), &owner);
    auto* menu = new COptionMenu({10, 10, 60, 30}, &owner, 5);
    for (const char* entry : {"a", "b", "c"}) {
        menu->addEntry(entry);
    }
    menu->setValue(1.0f);
    frame.addView(menu);
    frame.idle();
    XSync(display, False);
    const auto children = childrenOf(display, host);
    ASSERT_EQ(children.size(), 1u) << "the frame has a real window";

    platform::Services fast = platform::systemServices();
    fast.tickCount = [](void*) -> std::uint32_t { return fakeNow += 1000; };
    platform::setServices(fast);
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.display = display;
    press.xbutton.window = children.front();
    press.xbutton.x = 20;
    press.xbutton.y = 20;
    press.xbutton.button = Button1;
    press.xbutton.time = 4242;
    bool listSeen = false;
    {
        Watchdog watchdog(std::chrono::seconds(10), [] { escapeEveryList(); });
        std::thread look([&] {
            // The list is up for a while before the bound ends it.
            for (int i = 0; i < 100 && !listSeen; ++i) {
                if (Display* own = XOpenDisplay(nullptr)) {
                    listSeen = !topLevelWindowsNamed(own, kListName).empty();
                    XCloseDisplay(own);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        tarvokinX11EventProc(&press);
        look.join();
        watchdog.finish();
        EXPECT_FALSE(watchdog.hadToRescue()) << "the list stayed up";
    }
    platform::resetServices();
    EXPECT_TRUE(listSeen);
    EXPECT_TRUE(owner.log.empty()) << "nothing chosen, no gesture";
    EXPECT_EQ(menu->getValue(), 1.0f);
    EXPECT_TRUE(topLevelWindowsNamed(display, kListName).empty());
}

} // namespace
