/*
 * Loads an LV2 UI shared object and hosts its first descriptor for tests. UiLibrary dlopens the
 * file and resolves lv2ui_descriptor. HostedUi builds a null-terminated feature list from
 * HostOffers and instantiates the UI with itself as controller. It then drives the UI through idle
 * and portEvent, while the static write, touch and resize callbacks append UiCall records to
 * heard. The descriptor comes from code that UiLibrary's destructor dlcloses, so the library must
 * outlive every HostedUi made from it.
 */
#include "tests/lv2ui/lv2_ui_loader.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace lv2uitest {

std::unique_ptr<UiLibrary> UiLibrary::load(const std::string& path, std::string* error) {
    std::unique_ptr<UiLibrary> library(new UiLibrary);
    // RTLD_NOW resolves every symbol now, so an unresolved one fails the load here rather than
    // during a test; RTLD_LOCAL keeps the UI's symbols out of the global namespace.
    library->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library->handle == nullptr) {
        *error = dlerror();
        // The library being discarded has a null handle, so its destructor calls no dlclose.
        return nullptr;
    }
    library->entry =
        reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library->handle, "lv2ui_descriptor"));
    if (library->entry == nullptr) {
        *error = "no lv2ui_descriptor in " + path;
        // Discarding the library here runs its destructor, which dlcloses the handle opened above.
        return nullptr;
    }
    return library;
}

UiLibrary::~UiLibrary() {
    if (handle != nullptr) {
        dlclose(handle);
    }
}

const LV2UI_Descriptor* UiLibrary::descriptor(std::uint32_t index) const {
    // entry is never null on a loaded library, because load refuses one without it.
    return entry(index);
}

HostedUi::HostedUi(const UiLibrary& library, Window parent, HostOffers offers)
    : descriptor(library.descriptor(0)) {
    // With no descriptor, handle stays null, so made() is false and cleanup, idle and portEvent do
    // nothing.
    if (descriptor == nullptr) {
        return;
    }
    // ui:parent carries the X window id itself as its data pointer, widened through uintptr_t.
    const LV2_Feature parentFeature{LV2_UI__parent,
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent))};
    // resizeFeature and touchFeature hold this as their handle, so the static callbacks can find
    // this HostedUi.
    const LV2_Feature resize{LV2_UI__resize, &resizeFeature};
    const LV2_Feature touch{LV2_UI__touch, &touchFeature};
    const LV2_Feature idle{LV2_UI__idleInterface, nullptr};
    std::vector<const LV2_Feature*> features;
    if (offers.parent) {
        features.push_back(&parentFeature);
    }
    if (offers.resize) {
        features.push_back(&resize);
    }
    if (offers.touch) {
        features.push_back(&touch);
    }
    if (offers.idleInterface) {
        features.push_back(&idle);
    }
    // LV2 feature arrays end with a null pointer.
    features.push_back(nullptr);
    // Passing this as controller lets write() recover the host; the bundle path is empty, and
    // widgetOut receives the UI's widget.
    handle = descriptor->instantiate(descriptor, "urn:tarvokin:gate", "", &HostedUi::write, this,
                                     &widgetOut, features.data());
    // extension_data is optional; without it idleInterface stays null and idle() answers 1.
    if (descriptor->extension_data != nullptr) {
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
    }
}

HostedUi::~HostedUi() {
    cleanup();
}

void HostedUi::cleanup() {
    if (handle != nullptr) {
        LV2UI_Handle going = handle;
        // The handle is cleared before the UI's cleanup runs, so a nested cleanup or the
        // destructor does nothing a second time.
        handle = nullptr;
        descriptor->cleanup(going);
    }
}

int HostedUi::idle() {
    if (handle == nullptr || idleInterface == nullptr) {
        return 1;
    }
    return idleInterface->idle(handle);
}

void HostedUi::idleFor(int count) {
    for (int i = 0; i < count; ++i) {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void HostedUi::runWhileIdling(const std::function<void()>& script) {
    std::atomic<bool> done{false};
    std::thread mover([&] {
        script();
        done.store(true);
    });
    // The script finishes at most one idle and 20 ms sleep before the loop ends.
    while (!done.load()) {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    mover.join();
    // Eight more passes take about 160 ms.
    idleFor(8);
}

void HostedUi::portEvent(std::uint32_t port, float value) {
    // Format 0 with a 4-byte buffer is how LV2 sends a plain float control value.
    portEvent(port, sizeof value, 0, &value);
}

void HostedUi::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                         const void* buffer) {
    if (handle != nullptr) {
        descriptor->port_event(handle, port, size, format, buffer);
    }
}

void HostedUi::write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                     std::uint32_t protocol, const void* buffer) {
    auto* host = static_cast<HostedUi*>(controller);
    UiCall call{UiCall::Write, port};
    call.size = size;
    call.protocol = protocol;
    // Only 4-byte buffers are read as a float; other sizes keep value 0 but still record size and
    // protocol.
    if (size == sizeof(float) && buffer != nullptr) {
        std::memcpy(&call.value, buffer, sizeof(float));
    }
    host->heard.push_back(call);
    // The flag is reset first so only one write triggers the cleanup, which runs while the UI is
    // still inside its write call.
    if (host->cleanUpInWrite) {
        host->cleanUpInWrite = false;
        host->cleanup();
    }
}

void HostedUi::touch(LV2UI_Feature_Handle feature, std::uint32_t port, bool grabbed) {
    UiCall call{UiCall::Touch, port};
    call.grabbed = grabbed;
    static_cast<HostedUi*>(feature)->heard.push_back(call);
}

int HostedUi::resize(LV2UI_Feature_Handle feature, int width, int height) {
    UiCall call{UiCall::Resize};
    call.width = width;
    call.height = height;
    static_cast<HostedUi*>(feature)->heard.push_back(call);
    // 0 reports success to the UI; the size is only recorded.
    return 0;
}

} // namespace lv2uitest
