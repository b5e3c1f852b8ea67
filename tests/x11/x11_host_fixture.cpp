/*
 * Starts a private Xvfb server, opens the test's own connection and maps a host window of the
 * panel's size on it. `click` and `sendKey` build input events and deliver them with XSendEvent,
 * then sync so the server has handled them on return. `topLevelWindowsNamed` filters the root's
 * children by their names.
 */
#include "tests/x11/x11_host_fixture.h"

namespace x11test {

void X11HostFixture::SetUp() {
    server = XvfbServer::start();
    if (server == nullptr) {
        // GTEST_SKIP returns from SetUp, so display stays null and TearDown closes nothing.
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    host = XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 30, kPanelWidth,
                               kPanelHeight, 0, 0, 0x303030);
    XStoreName(display, host, "Test host");
    XMapWindow(display, host);
    // The sync makes the host exist and be mapped before a test creates windows inside it.
    XSync(display, False);
}

void X11HostFixture::TearDown() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

void X11HostFixture::click(Window window, CPoint where) {
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.window = window;
    press.xbutton.root = DefaultRootWindow(display);
    press.xbutton.x = where.x;
    press.xbutton.y = where.y;
    press.xbutton.button = Button1;
    press.xbutton.same_screen = True;
    // Counting up from 1000 gives each press its own, later timestamp.
    press.xbutton.time = ++eventTime;
    XSendEvent(display, window, False, ButtonPressMask, &press);
    XSync(display, False);
}

std::vector<Window> topLevelWindowsNamed(Display* display, const std::string& name) {
    std::vector<Window> named;
    for (Window window : childrenOf(display, DefaultRootWindow(display))) {
        char* text = nullptr;
        // Unnamed windows give 0 or a null text, and only a fetched name is freed.
        if (XFetchName(display, window, &text) != 0 && text != nullptr) {
            if (name == text) {
                named.push_back(window);
            }
            XFree(text);
        }
    }
    return named;
}

void sendKey(Display* display, Window window, unsigned long keysym) {
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(display);
    key.xkey.keycode = XKeysymToKeycode(display, keysym);
    key.xkey.same_screen = True;
    XSendEvent(display, window, False, KeyPressMask, &key);
    XSync(display, False);
}

} // namespace x11test
