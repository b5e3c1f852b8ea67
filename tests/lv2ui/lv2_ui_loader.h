// A small LV2 UI host for the tests: it loads a UI binary with dlopen as a
// host does, instantiates its UI in a parent window with the features a
// host offers (each can be left out), drives it through its idle interface
// and port_event, and records what the UI sends back: writes, touches and
// size requests.
#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <functional>
#include <lv2/ui/ui.h>
#include <memory>
#include <string>
#include <vector>

namespace lv2uitest {

// The UI binary, loaded.
class UiLibrary {
public:
    // Null (and a reason in error) when the file does not load or exports no
    // lv2ui_descriptor.
    static std::unique_ptr<UiLibrary> load(const std::string& path, std::string* error);
    ~UiLibrary();
    // The descriptor at index, or null.
    const LV2UI_Descriptor* descriptor(std::uint32_t index) const;

    UiLibrary(const UiLibrary&) = delete;
    UiLibrary& operator=(const UiLibrary&) = delete;

private:
    UiLibrary() = default;
    void* handle = nullptr;
    LV2UI_DescriptorFunction entry = nullptr;
};

// One request of the UI to its host.
struct UiCall {
    enum Kind { Write, Touch, Resize };
    Kind kind;
    std::uint32_t port = 0;
    float value = 0.0f;         // Write: the float written
    std::uint32_t size = 0;     // Write: the buffer's size
    std::uint32_t protocol = 0; // Write: the format
    bool grabbed = false;       // Touch
    int width = 0;              // Resize
    int height = 0;
};

// What a host offers at instantiation.
struct HostOffers {
    bool parent = true;
    bool resize = true;
    bool touch = true;
    bool idleInterface = true;
};

class HostedUi {
public:
    // Instantiates the library's UI (descriptor 0) in parent; made() tells
    // whether the UI accepted.
    HostedUi(const UiLibrary& library, Window parent, HostOffers offers = {});
    // Cleans the UI up if it lives.
    ~HostedUi();

    bool made() const { return handle != nullptr; }
    Window widget() const { return reinterpret_cast<Window>(widgetOut); }

    // The UI's idle interface; 1 when it reports itself closed (or is gone).
    int idle();
    // Idles count times, 20 ms apart, as a host's UI timer does.
    void idleFor(int count);
    // Runs script on another thread (it moves the pointer with xdotool)
    // while this thread idles the UI every 20 ms; then idles a few more
    // times so the last changes reach the window.
    void runWhileIdling(const std::function<void()>& script);

    // A float for a port, as a host sends a control port's value.
    void portEvent(std::uint32_t port, float value);
    // Anything at all for a port.
    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                   const void* buffer);
    void cleanup();

    // The host cleans the UI up from inside the UI's next write.
    void cleanUpOnNextWrite() { cleanUpInWrite = true; }

    const std::vector<UiCall>& calls() const { return heard; }
    void clearCalls() { heard.clear(); }

    HostedUi(const HostedUi&) = delete;
    HostedUi& operator=(const HostedUi&) = delete;

private:
    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* buffer);
    static void touch(LV2UI_Feature_Handle host, std::uint32_t port, bool grabbed);
    static int resize(LV2UI_Feature_Handle host, int width, int height);

    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widgetOut = nullptr;
    LV2UI_Resize resizeFeature{this, &HostedUi::resize};
    LV2UI_Touch touchFeature{this, &HostedUi::touch};
    std::vector<UiCall> heard;
    bool cleanUpInWrite = false;
};

} // namespace lv2uitest
