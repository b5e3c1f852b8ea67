// The panel driven through a parameter port, for any format: a test suite
// instantiated with a factory of the format's port runs every panel test
// against it (fake_parameter_port.cpp for the fake, the editor suite for the
// VST 2.4 effect's port).
#pragma once

#include "core/panel/panel_editor.h"
#include "core/panel/parameter_port.h"
#include "core/panel/tarvokin_panel.h"
#include "gui/cframe.h"
#include "gui/cview.h"
#include "gui/posix/offscreen_window.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace paneltest {

// One request that reached the host through the port.
struct PortCall {
    enum Kind { Begin, Edit, End, Idle };
    Kind kind;
    int index = 0;
    float value = 0.0f;
    bool operator==(const PortCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PortCall& call);

// A format's port with the host behind it.
class PortUnderTest {
public:
    virtual ~PortUnderTest() = default;
    virtual ParameterPort& port() = 0;
    // The host changes a parameter: the port answers the parameter's value
    // from then on (in the format's own form). The panel is not told.
    virtual void hostStores(int index, float value) = 0;
    // Gestures, edits and idle requests that reached the host, in order.
    virtual std::vector<PortCall> heard() const = 0;
    virtual void clearHeard() = 0;
};

using PortFactory = std::unique_ptr<PortUnderTest> (*)();

class PanelPortTest : public ::testing::TestWithParam<PortFactory> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the panel offscreen and draws it once; closes it first if open.
    void open();
    void close();
    // The host stores a value and the format tells the panel.
    void hostSets(int index, float value);
    // Begin, edit and end requests only, in order.
    std::vector<PortCall> gestures() const;
    CFrame* frame() const { return editor->frame(); }
    OffscreenWindow& window() const { return *OffscreenWindow::of(frame()); }
    ParameterPort& port() const { return ports->port(); }
    // Step handles inside the count wear the active bitmap, the rest the inactive one.
    void expectActiveHandles(int count) const;

    std::unique_ptr<PortUnderTest> ports;
    // The editor every format without a shell of its own uses, and its panel.
    std::unique_ptr<PanelEditor> editor;
    TarvokinPanel* panel = nullptr;
};

// The text a display or menu shows.
std::string shownText(CParamDisplay* display);
// The colour of one pixel of a panel bitmap.
CColor bitmapPixel(int id, int x, int y);

} // namespace paneltest
