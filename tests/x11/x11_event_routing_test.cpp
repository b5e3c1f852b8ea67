// Several windows of the X11 backend on one thread share one connection and
// one event queue; each window's idle pass must deliver its own events, in
// order, and no other window's, also when windows close with events still
// queued for them, when a handler closes or opens windows in the middle of a
// pass, and when the paint service takes exposes of any window.
// The fixture brings GoogleTest in before Xlib (Xlib's None and Bool clash).
// clang-format off
#include "tests/x11/x11_host_fixture.h"
// clang-format on

#include "gui/posix/x11_connection.h"
#include "gui/posix/x11_window.h"
#include "platform/services.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes what its window delivers into the shared log, as "name event".
class LoggingSink final : public FrameEventSink {
public:
    LoggingSink(std::string name, Log& log) : name(std::move(name)), log(log) {}

    void onMouseDown(CPoint where, long) override {
        note("down " + std::to_string(where.x) + "," + std::to_string(where.y));
        if (onDown) {
            onDown(where);
        }
    }
    bool onWheel(CPoint, float) override {
        note("wheel");
        return true;
    }
    int onKeyDown(CKeyCode&) override {
        note("key");
        return 1;
    }
    int onKeyUp(CKeyCode&) override {
        note("key up");
        return 1;
    }
    void onPaint(const CRect& area) override { note("paint " + std::to_string(area.left)); }

    // Runs inside the press's handling, after it is logged.
    std::function<void(CPoint)> onDown;

private:
    void note(const std::string& what) { log.push_back(name + " " + what); }

    std::string name;
    Log& log;
};

class X11EventRouting : public x11test::X11HostFixture {
protected:
    struct Opened {
        std::unique_ptr<LoggingSink> sink;
        std::unique_ptr<X11WindowBackend> backend;
    };

    void TearDown() override {
        windows.clear();
        X11HostFixture::TearDown();
    }

    // Opens a window named name in a parent of its own beside the others, so
    // that closing one exposes no other; made inside a handler, first
    // exposes are left as they come.
    Opened& make(const std::string& name) {
        const Window parent =
            XCreateSimpleWindow(display, host, 45 * parents++, 0, 40, 30, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        Opened& opened = windows[name];
        opened.sink = std::make_unique<LoggingSink>(name, log);
        opened.backend = X11WindowBackend::create(parent, {0, 0, 40, 30}, *opened.sink);
        EXPECT_NE(opened.backend, nullptr) << name;
        return opened;
    }
    // make, then the window's first exposes are taken and the log emptied.
    X11WindowBackend& open(const std::string& name) {
        Opened& opened = make(name);
        settle();
        opened.backend->pollEvents();
        log.clear();
        return *opened.backend;
    }
    X11WindowBackend& window(const std::string& name) { return *windows.at(name).backend; }
    LoggingSink& sink(const std::string& name) { return *windows.at(name).sink; }
    void close(const std::string& name) { windows.erase(name); }

    void press(const std::string& name, int x, int y) { click(window(name).window(), {x, y}); }
    void expose(const std::string& name, int left) {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.window = window(name).window();
        event.xexpose.x = left;
        event.xexpose.width = 10;
        event.xexpose.height = 10;
        XSendEvent(display, event.xexpose.window, False, ExposureMask, &event);
    }

    // Everything sent so far is on the plug-in's connection: the server wrote
    // it there before it answers that connection's sync.
    void settle() {
        XSync(display, False);
        Display* own = x11::currentDisplay();
        ASSERT_NE(own, nullptr);
        x11::X11ErrorTrap trap(own);
        XSync(own, False);
    }

    Log log;
    std::map<std::string, Opened> windows;
    int parents = 0;
};

TEST_F(X11EventRouting, EachWindowsIdleDeliversItsOwnEventsInOrderAndNoOthers) {
    open("a");
    open("b");
    open("c");
    press("a", 1, 1);
    expose("b", 2);
    press("c", 3, 3);
    expose("a", 4);
    press("b", 5, 5);
    press("a", 6, 6);
    settle();

    window("b").pollEvents();
    EXPECT_EQ(log, (Log{"b paint 2", "b down 5,5"}));
    log.clear();
    window("a").pollEvents();
    EXPECT_EQ(log, (Log{"a down 1,1", "a paint 4", "a down 6,6"}));
    log.clear();
    window("b").pollEvents();
    EXPECT_TRUE(log.empty()) << "b's events were taken once";
    window("c").pollEvents();
    EXPECT_EQ(log, (Log{"c down 3,3"}));
}

// b closes with a press and an expose kept for it (a's idle filed them):
// they go with it, the paint service does not look for them, and the window
// opened next gets only its own.
TEST_F(X11EventRouting, AWindowClosedWithEventsKeptForItTakesThemAlong) {
    open("a");
    open("b");
    expose("b", 1);
    press("b", 2, 2);
    expose("a", 3);
    settle();
    window("a").pollEvents();
    EXPECT_EQ(log, (Log{"a paint 3"}));
    log.clear();

    close("b");
    EXPECT_FALSE(platform::dispatchOnePaintEvent()) << "no expose of an open window is pending";
    open("c");
    press("c", 4, 4);
    settle();
    window("a").pollEvents();
    window("c").pollEvents();
    EXPECT_EQ(log, (Log{"c down 4,4"}));
}

// The paint service (the pop-up list's loop and the paced idle call it)
// takes one expose at a time, of any window, and leaves input alone; the
// window's idle does not deliver an expose the service took.
TEST_F(X11EventRouting, ThePaintServiceTakesExposesOfAnyWindowOneAtATime) {
    open("a");
    open("b");
    press("a", 1, 1);
    expose("a", 2);
    expose("b", 3);
    expose("a", 4);
    settle();

    int dispatched = 0;
    while (platform::dispatchOnePaintEvent() && dispatched < 10) {
        ++dispatched;
        EXPECT_EQ(log.size(), static_cast<std::size_t>(dispatched)) << "one expose per call";
    }
    EXPECT_EQ(dispatched, 3);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"a paint 2", "a paint 4", "b paint 3"}));
    log.clear();
    window("a").pollEvents();
    window("b").pollEvents();
    EXPECT_EQ(log, (Log{"a down 1,1"}));
}

// In the middle of a's pass, the handler of a's first press closes b (events
// kept for it) and opens c: a's pass goes on with its own next event, b's
// events are gone with it and c starts with only its own.
TEST_F(X11EventRouting, AHandlerClosingAndOpeningWindowsMidPassLeavesTheOthersIntact) {
    open("a");
    open("b");
    press("a", 1, 1);
    expose("b", 2);
    press("b", 3, 3);
    press("a", 4, 4);
    settle();
    sink("a").onDown = [this](CPoint where) {
        if (where.x == 1) {
            close("b");
            make("c");
        }
    };
    window("a").pollEvents();
    ASSERT_NE(windows["c"].backend, nullptr);
    EXPECT_EQ(log, (Log{"a down 1,1", "a down 4,4"}));
    log.clear();
    press("c", 5, 5);
    settle();
    window("a").pollEvents();
    window("c").pollEvents();
    // c's own first expose (it was mapped) and its press.
    EXPECT_EQ(log, (Log{"c paint 0", "c down 5,5"}));
}

// The handler of a's first press closes a itself, with more of its events
// queued: the pass stops there and touches nothing of the closed window
// (the address sanitizer run checks), and b's events stay b's.
TEST_F(X11EventRouting, AHandlerClosingItsOwnWindowEndsThePass) {
    open("a");
    open("b");
    press("a", 1, 1);
    press("a", 2, 2);
    expose("a", 3);
    press("b", 4, 4);
    settle();
    X11WindowBackend* closing = &window("a");
    sink("a").onDown = [this](CPoint) { windows.at("a").backend.reset(); };
    closing->pollEvents();
    EXPECT_EQ(log, (Log{"a down 1,1"}));
    log.clear();
    window("b").pollEvents();
    EXPECT_EQ(log, (Log{"b down 4,4"}));
}

// A press the host hands over through _XEventProc starts a gesture whose
// tracking loop idles the frame, and so polls the window: inside the gesture
// only the window's expose is delivered; its queued press waits, in order,
// for the idle after the gesture.
TEST_F(X11EventRouting, InsideAGestureOnlyExposesAreTakenAndTheRestWaits) {
    X11WindowBackend& a = open("a");
    open("b");
    press("a", 1, 1);
    expose("a", 2);
    press("b", 3, 3);
    settle();
    sink("a").onDown = [&a](CPoint where) {
        if (where.x == 9) {
            a.pollEvents();
        }
    };
    XEvent handed{};
    handed.xbutton.type = ButtonPress;
    handed.xbutton.display = display;
    handed.xbutton.window = a.window();
    handed.xbutton.x = 9;
    handed.xbutton.y = 9;
    handed.xbutton.button = Button1;
    handed.xbutton.time = 1;
    tarvokinX11EventProc(&handed);
    EXPECT_EQ(log, (Log{"a down 9,9", "a paint 2"}));
    log.clear();
    a.pollEvents();
    window("b").pollEvents();
    EXPECT_EQ(log, (Log{"a down 1,1", "b down 3,3"}));
}

} // namespace
