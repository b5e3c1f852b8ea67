// A fixture for the real-window tests that drive the editor with events of
// their own: a private Xvfb server, the test's own connection to it (as a
// host has one) and a host window of the panel's size, plus the events a
// server would deliver for a click or a key.
#pragma once

// GoogleTest before Xlib: Xlib's macros None and Bool clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "tests/x11/x11_test_support.h"
// clang-format on

#include <memory>
#include <string>
#include <vector>

namespace x11test {

class X11HostFixture : public ::testing::Test {
protected:
    static constexpr int kPanelWidth = 440;
    static constexpr int kPanelHeight = 210;

    void SetUp() override;
    void TearDown() override;

    // A left button press at where in window, sent to the clients that select
    // button presses on it.
    void click(Window window, CPoint where);

    std::unique_ptr<XvfbServer> server;
    Display* display = nullptr;
    Window host = 0;
    Time eventTime = 1000;
};

// The top-level windows named name (as XFetchName reads them), on display.
std::vector<Window> topLevelWindowsNamed(Display* display, const std::string& name);
// Sends a key press of keysym to window, as the server would deliver it.
void sendKey(Display* display, Window window, unsigned long keysym);

} // namespace x11test
