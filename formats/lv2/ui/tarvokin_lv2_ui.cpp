/*
 * Embeds the panel in the host's parent window: create reads the host's features, builds the port
 * and the editor, opens the panel there and asks for its size. Edits travel from the editor
 * through the port to the host, reports come back through portEvent, and a shared flag lets idle
 * notice that the UI was destroyed during its own call.
 */
#include "formats/lv2/ui/tarvokin_lv2_ui.h"

#include "formats/lv2/bundle_identity.h"
#include "gui/cframe.h"
#include "gui/posix/x11_window.h"

#include <cstring>

namespace {

struct HostFeatures {
    void* parent = nullptr;
    const LV2UI_Touch* touch = nullptr;
    const LV2UI_Resize* resize = nullptr;
};

HostFeatures readFeatures(const LV2_Feature* const* features) {
    HostFeatures found;
    // A null list gives no features; entries without a URI are skipped, and a feature listed twice
    // takes the later data.
    for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature) {
        const char* uri = (*feature)->URI;
        void* data = (*feature)->data;
        if (uri == nullptr) {
            continue;
        }
        if (std::strcmp(uri, LV2_UI__parent) == 0) {
            found.parent = data;
        } else if (std::strcmp(uri, LV2_UI__touch) == 0) {
            found.touch = static_cast<const LV2UI_Touch*>(data);
        } else if (std::strcmp(uri, LV2_UI__resize) == 0) {
            found.resize = static_cast<const LV2UI_Resize*>(data);
        }
    }
    return found;
}

X11WindowBackend* x11WindowOf(CFrame* frame) {
    // Null unless the frame exists and its backend is an X11 window.
    return frame != nullptr ? dynamic_cast<X11WindowBackend*>(frame->getBackend()) : nullptr;
}

} // namespace

TarvokinLv2Ui::TarvokinLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller,
                             const LV2UI_Touch* touch, const LV2UI_Resize* resize)
    : port(write, controller, touch, resize), panelEditor(port) {
    port.setEditListener([this](int index) { panelEditor.parameterChanged(index); });
}

TarvokinLv2Ui::~TarvokinLv2Ui() {
    *destroyed = true;
    panelEditor.close();
}

std::unique_ptr<TarvokinLv2Ui> TarvokinLv2Ui::create(LV2UI_Write_Function write,
                                                     LV2UI_Controller controller,
                                                     const LV2_Feature* const* features) {
    const HostFeatures host = readFeatures(features);
    if (host.parent == nullptr) {
        return nullptr; // the panel only embeds
    }
    std::unique_ptr<TarvokinLv2Ui> ui(
        new TarvokinLv2Ui(write, controller, host.touch, host.resize));
    if (!ui->panelEditor.open(host.parent)) {
        return nullptr;
    }
    const TarvokinPanel& panel = ui->panelEditor.panel();
    // The answer to the size request is not needed: the UI is returned either way.
    ui->port.requestSize(panel.width(), panel.height());
    return ui;
}

LV2UI_Widget TarvokinLv2Ui::widget() const {
    X11WindowBackend* window = x11WindowOf(panelEditor.frame());
    return window != nullptr ? reinterpret_cast<LV2UI_Widget>(window->window()) : nullptr;
}

void TarvokinLv2Ui::portEvent(std::uint32_t portIndex, std::uint32_t bufferSize,
                              std::uint32_t format, const void* buffer) {
    if (format != 0 || bufferSize != sizeof(float) || buffer == nullptr ||
        portIndex < kPortFirstParameter || portIndex >= kNumLv2Ports) {
        return;
    }
    float value = 0.0f;
    // Copied rather than cast, so the host's buffer needs no float alignment.
    std::memcpy(&value, buffer, sizeof value);
    const int index = static_cast<int>(portIndex - kPortFirstParameter);
    // False for the host's echo of the panel's own edit, so that edit does not redraw the control
    // a second time.
    if (port.hostReports(index, value)) {
        panelEditor.parameterChanged(index);
    }
}

int TarvokinLv2Ui::idle() {
    // This copy of the flag outlives the UI if the editor's idle leads the host to clean it up.
    const std::shared_ptr<const bool> gone = destroyed;
    panelEditor.idle();
    if (*gone) {
        return 1; // cleaned up from inside an edit: nothing of this UI is left
    }
    X11WindowBackend* window = x11WindowOf(panelEditor.frame());
    return window != nullptr && !window->alive() ? 1 : 0;
}
