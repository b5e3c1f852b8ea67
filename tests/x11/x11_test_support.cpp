/*
 * Drives a hosted editor's idle loop from the test thread and builds an in-process twin of the
 * panel on the offscreen backend. runWhileIdling runs a script on a second thread while this
 * thread dispatches effEditIdle every 20 ms, then idles eight more times through idleFor.
 * PanelTwin forces offscreen windows for its whole life, creates an effect whose host answers only
 * the version request, and opens its editor with no parent window; pixels and controlRect both
 * read from that editor's frame.
 */
#include "tests/x11/x11_test_support.h"

#include "formats/vst2/editor/aeff_gui_editor.h"
#include "formats/vst2/shell/audio_effect.h"
#include "gui/cframe.h"
#include "gui/cview.h"
#include "gui/posix/offscreen_window.h"
#include "gui/window_backend.h"
#include "tests/x11/frame_pictures.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace x11test {

void idleFor(hosting::HostedPlugin& plugin, int count) {
    for (int i = 0; i < count; ++i) {
        plugin.dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void runWhileIdling(hosting::HostedPlugin& plugin, const std::function<void()>& script) {
    // done is atomic because the script thread sets it while this thread polls it; the join after
    // the loop keeps done and script alive as long as the lambda uses them.
    std::atomic<bool> done{false};
    std::thread mover([&] {
        script();
        done.store(true);
    });
    while (!done.load()) {
        plugin.dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    mover.join();
    idleFor(plugin, 8);
}

namespace {

VstIntPtr VSTCALLBACK twinHost(AEffect* /*effect*/, VstInt32 opcode, VstInt32 /*index*/,
                               VstIntPtr /*value*/, void* /*ptr*/, float /*opt*/) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

} // namespace

PanelTwin::PanelTwin() {
    // Forcing is switched on before the editor opens, so its frame gets an offscreen backend; the
    // destructor switches it off only after the effect is deleted.
    setForceOffscreenWindows(true);
    effect = createEffectInstance(&twinHost);
    auto* editor = effect != nullptr ? dynamic_cast<AEffGUIEditor*>(effect->getEditor()) : nullptr;
    if (editor != nullptr && editor->open(nullptr) && editor->getFrame() != nullptr) {
        // window stays null if any step fails, and pixels then answers empty pixels.
        window = dynamic_cast<OffscreenWindow*>(editor->getFrame()->getBackend());
    }
}

PanelTwin::~PanelTwin() {
    if (effect != nullptr && effect->getEditor() != nullptr) {
        effect->getEditor()->close();
    }
    delete effect;
    setForceOffscreenWindows(false);
}

void PanelTwin::setParameter(int index, float value) {
    effect->setParameter(index, value);
}

Pixels PanelTwin::pixels() {
    Pixels pixels;
    if (window == nullptr) {
        return pixels;
    }
    // Idling first draws what setParameter changed before the pixels are read.
    effect->getEditor()->idle();
    return offscreenPixels(*window);
}

CRect PanelTwin::controlRect(int tag) const {
    auto* editor = dynamic_cast<AEffGUIEditor*>(effect->getEditor());
    return controlRectIn(editor != nullptr ? editor->getFrame() : nullptr, tag);
}

} // namespace x11test
