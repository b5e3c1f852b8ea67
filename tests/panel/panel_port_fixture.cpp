/*
 * Shares one fixture among every port format. SetUp builds a fresh port from the test's factory
 * and a PanelEditor on it. TearDown closes and destroys them in reverse order. Helpers let a test
 * act as the host, filter recorded calls and read what controls show.
 */
#include "tests/panel/panel_port_fixture.h"

#include "gui/cbitmap.h"
#include "gui/coption_menu.h"
#include "gui/cvertical_slider.h"

namespace paneltest {

std::ostream& operator<<(std::ostream& out, const PortCall& call) {
    // Indexed by Kind, so the names follow the enum order Begin, Edit, End, Idle; gtest prints
    // this on a mismatch.
    const char* names[] = {"begin", "edit", "end", "idle"};
    return out << names[call.kind] << ' ' << call.index << ' ' << call.value;
}

void PanelPortTest::SetUp() {
    ports = GetParam()();
    ASSERT_NE(ports, nullptr);
    editor = std::make_unique<PanelEditor>(ports->port());
    // panel is borrowed from the editor, so TearDown clears it before resetting the editor.
    panel = &editor->panel();
}

void PanelPortTest::TearDown() {
    close();
    panel = nullptr;
    editor.reset();
    ports.reset();
}

void PanelPortTest::open() {
    // A failing ASSERT returns only from this helper; the failure is still recorded on the test.
    ASSERT_TRUE(editor->open(nullptr));
    ASSERT_NE(OffscreenWindow::of(frame()), nullptr);
    editor->idle();
}

void PanelPortTest::close() {
    if (editor != nullptr) {
        editor->close();
    }
}

void PanelPortTest::hostSets(int index, float value) {
    ports->hostStores(index, value);
    editor->parameterChanged(index);
    // Idling lets the redraw reach the window before a test reads its pixels.
    editor->idle();
}

std::vector<PortCall> PanelPortTest::gestures() const {
    std::vector<PortCall> picked;
    for (const PortCall& call : ports->heard()) {
        if (call.kind != PortCall::Idle) {
            picked.push_back(call);
        }
    }
    return picked;
}

void PanelPortTest::expectActiveHandles(int count) const {
    for (int i = 0; i < kNumSteps; ++i) {
        // Compares bitmap pointers, so a handle counts as active only if it is the panel's own
        // active bitmap.
        EXPECT_EQ(panel->getStepSlider(i)->getHandle(),
                  i < count ? panel->getActiveHandle() : panel->getInactiveHandle())
            << "step " << i;
    }
}

std::string shownText(CParamDisplay* display) {
    if (auto* menu = dynamic_cast<COptionMenu*>(display)) {
        const char* entry = menu->getEntry(menu->getCurrentIndex());
        return entry != nullptr ? entry : "";
    }
    char text[256];
    // The text is written into a 256-byte buffer.
    display->getText(text);
    return text;
}

CColor bitmapPixel(int id, int x, int y) {
    auto* bitmap = new CBitmap(id);
    const auto& rgb = bitmap->getPixels();
    // Pixels are three bytes each, row by row, with no padding; at() throws when x or y lies
    // outside the bitmap.
    const std::size_t i = (static_cast<std::size_t>(y) * bitmap->getWidth() + x) * 3;
    const CColor colour{rgb.at(i), rgb.at(i + 1), rgb.at(i + 2), 255};
    // Each call loads the bitmap afresh and releases it with forget after the colour is copied.
    bitmap->forget();
    return colour;
}

} // namespace paneltest
