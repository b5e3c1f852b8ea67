// The LV2 entry point of the UI binary: one descriptor, the panel's.
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/ui/tarvokin_lv2_ui.h"

#include <cstring>

namespace {

LV2UI_Handle instantiate(const LV2UI_Descriptor* /*descriptor*/, const char* /*pluginUri*/,
                         const char* /*bundlePath*/, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
    try {
        std::unique_ptr<TarvokinLv2Ui> ui = TarvokinLv2Ui::create(write, controller, features);
        // A UI with no window of its own would show nothing in the host.
        if (ui == nullptr || ui->widget() == nullptr) {
            return nullptr;
        }
        if (widget != nullptr) {
            *widget = ui->widget();
        }
        return ui.release();
    } catch (...) {
        return nullptr; // no exception crosses into the host
    }
}

void cleanup(LV2UI_Handle handle) {
    delete static_cast<TarvokinLv2Ui*>(handle);
}

void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t bufferSize,
               std::uint32_t format, const void* buffer) {
    if (handle != nullptr) {
        static_cast<TarvokinLv2Ui*>(handle)->portEvent(port, bufferSize, format, buffer);
    }
}

int idle(LV2UI_Handle handle) {
    return handle != nullptr ? static_cast<TarvokinLv2Ui*>(handle)->idle() : 1;
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri) {
    if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) {
        return &kIdleInterface;
    }
    return nullptr;
}

const LV2UI_Descriptor kDescriptor = {
    kTarvokinLv2UiUri, instantiate, cleanup, portEvent, extensionData,
};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
