#include "core/panel/panel_editor.h"

#include "core/panel/parameter_port.h"
#include "gui/cframe.h"
#include "platform/services.h"

namespace {

// The pause of each turn of a tracking loop: the loop reads the pointer from
// the server every turn and would otherwise keep a core busy for the drag.
constexpr std::uint32_t kTrackingPauseMs = 4;

} // namespace

PanelEditor::PanelEditor(ParameterPort& port) : port(port), body(port) {}

PanelEditor::~PanelEditor() {
    close();
}

bool PanelEditor::open(void* parentWindow) {
    close();
    openFrame = body.open(parentWindow, this, this);
    return openFrame != nullptr;
}

void PanelEditor::close() {
    CFrame* closing = openFrame;
    openFrame = nullptr;
    body.forgetControls();
    if (closing != nullptr) {
        closing->forget();
    }
}

void PanelEditor::idle() {
    if (openFrame != nullptr) {
        openFrame->idle();
    }
}

void PanelEditor::parameterChanged(int index) {
    if (openFrame != nullptr) {
        body.applyParameter(index);
    }
}

void PanelEditor::beginEdit(std::int32_t tag) {
    port.beginGesture(tag);
}

void PanelEditor::endEdit(std::int32_t tag) {
    port.endGesture(tag);
}

void PanelEditor::doIdleStuff() {
    // Inside an event the frame's idle pass only redraws; exposures of the
    // window wait in the queue for the paint hook.
    if (openFrame != nullptr) {
        openFrame->idle();
    }
    platform::dispatchOnePaintEvent();
    platform::sleepMilliseconds(kTrackingPauseMs);
    port.idle();
}

bool PanelEditor::hostCanSizeWindow() {
    return port.canRequestSize();
}

bool PanelEditor::hostSizeWindow(int width, int height) {
    return port.requestSize(width, height);
}

void PanelEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    body.controlChanged(control);
}
