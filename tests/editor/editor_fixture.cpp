/*
 * Stands in for a VST host and the platform layer so that the editor panel can be driven in tests.
 * FakeHost makes itself the current host when constructed; its static callback, handed to the
 * effect at creation, logs every request under a mutex and answers the version, sizeWindow and
 * idle requests. FakeServices installs platform callbacks that read a fake clock and cursor and
 * bump counters, and restores the defaults when destroyed. PanelTest creates the effect with that
 * callback in SetUp, opens, clicks and idles the panel through the dispatcher, and closes the
 * editor and then the effect in TearDown.
 */
#include "tests/editor/editor_fixture.h"

#include "gui/cframe.h"
#include "gui/coption_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The host the static callback reports to. Each FakeHost constructor replaces it and each
// destructor clears it, so with two hosts alive the newer one receives the requests.
FakeHost* currentHost = nullptr;

FakeServices* fakes(void* context) {
    return static_cast<FakeServices*>(context);
}

} // namespace

FakeHost::FakeHost() {
    currentHost = this;
}
FakeHost::~FakeHost() {
    currentHost = nullptr;
}

// With no current host every request answers 0 and nothing is logged. A request is logged before
// it is answered.
VstIntPtr VSTCALLBACK FakeHost::callback(AEffect* /*effect*/, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt) {
    FakeHost* host = currentHost;
    if (host == nullptr) {
        return 0;
    }
    {
        std::lock_guard lock(host->mutex);
        host->log.push_back({opcode, index, value, opt});
    }
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterCanDo:
        // Claims sizeWindow only when asked for exactly that string while canSizeWindow is set; a
        // null pointer or any other capability answers 0.
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 &&
                       host->canSizeWindow
                   ? 1
                   : 0;
    case audioMasterSizeWindow:
        return host->canSizeWindow ? 1 : 0;
    case audioMasterIdle:
        // The log lock was released at the end of the block above, so the idle handler may call
        // requests() or clear() without deadlocking.
        if (host->onIdle) {
            host->onIdle();
        }
        return 0;
    default:
        return 0;
    }
}

std::vector<HostRequest> FakeHost::requests() const {
    std::lock_guard lock(mutex);
    return log;
}

// Filters one locked snapshot of the log and keeps the requests in the order they arrived.
std::vector<HostRequest> FakeHost::requestsOf(std::initializer_list<VstInt32> opcodes) const {
    std::vector<HostRequest> picked;
    for (const HostRequest& request : requests()) {
        if (std::find(opcodes.begin(), opcodes.end(), request.opcode) != opcodes.end()) {
            picked.push_back(request);
        }
    }
    return picked;
}

void FakeHost::clear() {
    std::lock_guard lock(mutex);
    log.clear();
}

int FakeHost::count(VstInt32 opcode) const {
    return static_cast<int>(requestsOf({opcode}).size());
}

// Every callback gets this object as its context and reads or bumps its fields. sleep moves the
// fake clock by the requested milliseconds only while sleepAdvancesClock is set, and
// dispatchOnePaintEvent counts each call and always returns false.
FakeServices::FakeServices() {
    platform::Services s;
    s.context = this;
    s.tickCount = [](void* c) { return fakes(c)->now; };
    s.sleep = [](void* c, std::uint32_t ms) {
        ++fakes(c)->sleeps;
        if (fakes(c)->sleepAdvancesClock) {
            fakes(c)->now += ms;
        }
    };
    s.dispatchOnePaintEvent = [](void* c) {
        ++fakes(c)->paintDispatches;
        return false;
    };
    s.cursorPosition = [](void* c, int& x, int& y) {
        x = fakes(c)->cursorX;
        y = fakes(c)->cursorY;
        return true;
    };
    s.oleInitialize = [](void* c) { ++fakes(c)->oleInits; };
    s.oleUninitialize = [](void* c) { ++fakes(c)->oleUninits; };
    // The services are installed globally until the destructor resets them, so this object must
    // outlive any code that uses them.
    platform::setServices(s);
}

FakeServices::~FakeServices() {
    platform::resetServices();
}

void PanelTest::SetUp() {
    effect = createEffectInstance(&FakeHost::callback);
    ASSERT_NE(effect, nullptr);
    editor = dynamic_cast<TKEditor*>(effect->getEditor());
    ASSERT_NE(editor, nullptr);
}

void PanelTest::TearDown() {
    if (effect != nullptr) {
        // The editor is closed while the effect still exists. Both pointers are then nulled so
        // that nothing touches the freed objects.
        dispatch(effEditClose);
        dispatch(effClose); // deletes the effect and its editor
        effect = nullptr;
        editor = nullptr;
    }
}

VstIntPtr PanelTest::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt) {
    return record()->dispatcher(record(), opcode, index, value, ptr, opt);
}

// Opening must succeed and produce a frame backed by an offscreen window; one idle follows before
// the test looks at the panel.
void PanelTest::openPanel() {
    ASSERT_EQ(dispatch(effEditOpen), 1);
    ASSERT_NE(frame(), nullptr);
    ASSERT_NE(OffscreenWindow::of(frame()), nullptr);
    dispatch(effEditIdle);
}

OffscreenWindow& PanelTest::window() const {
    return *OffscreenWindow::of(frame());
}

// The idle after the click lets whatever the editor handles on idle show before the test checks.
void PanelTest::clickAndIdle(CPoint where) {
    window().click(where);
    dispatch(effEditIdle);
}

// An option menu shows the text of its selected entry, or "" when there is none. Any other display
// writes its text into a 256-byte buffer.
std::string shownText(CParamDisplay* display) {
    if (auto* menu = dynamic_cast<COptionMenu*>(display)) {
        const char* entry = menu->getEntry(menu->getCurrentIndex());
        return entry != nullptr ? entry : "";
    }
    char text[256];
    display->getText(text);
    return text;
}
