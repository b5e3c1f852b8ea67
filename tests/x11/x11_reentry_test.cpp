// A host that closes the editor, or the whole effect, from inside a request
// the panel sends: idle, begin edit, automate, end edit and the window size
// questions. The panel is in a real X11 window on a private Xvfb server;
// under the address sanitizer any touch of freed memory afterwards fails.
// The fixture brings GoogleTest in before Xlib (Xlib's None and Bool clash).
// clang-format off
#include "tests/x11/x11_host_fixture.h"
// clang-format on

#include "formats/vst2/editor/aeff_gui_editor.h"
#include "formats/vst2/shell/audio_effect.h"
#include "gui/cframe.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using hosting::PluginModule;
using x11test::childrenOf;

// What the host does when closeOn arrives: close the editor, then (when
// closeEffect) the effect. Every request after that is recorded: the record
// is gone, so none may come.
struct ClosingHost {
    VstInt32 closeOn = -1;
    bool closeEffect = true;
    bool closing = false;
    bool closed = false;
    std::vector<VstInt32> afterClose;
};
ClosingHost gHost;

VstIntPtr VSTCALLBACK closingHost(AEffect* effect, VstInt32 opcode, VstInt32 /*index*/,
                                  VstIntPtr /*value*/, void* ptr, float /*opt*/) {
    if (gHost.closed && gHost.closeEffect) {
        gHost.afterClose.push_back(opcode);
        return 0;
    }
    if (opcode == gHost.closeOn && !gHost.closing && effect != nullptr) {
        // Closing the editor ends the gesture in progress: that end edit is
        // answered like any other request.
        gHost.closing = true;
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
        if (gHost.closeEffect) {
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        }
        gHost.closed = true;
        return 1;
    }
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetSampleRate:
        return 44100;
    case audioMasterCanDo:
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0;
    case audioMasterSizeWindow:
        return 1;
    default:
        return 0;
    }
}

struct Case {
    const char* name;
    VstInt32 closeOn;
    bool closeEffect;
};

std::string caseName(const Case& c) {
    return std::string(c.name) + (c.closeEffect ? " closes the effect" : " closes the editor");
}

class X11Reentry : public x11test::X11HostFixture {
protected:
    void SetUp() override {
        X11HostFixture::SetUp();
        gHost = {};
    }

    // Closes what the host left open after a case.
    static void finish(AEffect* effect, const ClosingHost& outcome) {
        if (!outcome.closed || !outcome.closeEffect) {
            effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        }
    }
};

// A click on a legato switch sends idle, begin edit, automate and end edit,
// in that order; the host closes at each of them in turn. The click runs to
// its end without touching the closed editor or effect, nothing reaches the
// host afterwards, and the panel's window is gone.
TEST_F(X11Reentry, HostClosingInsideAnyRequestOfAClickTouchesNothingFreed) {
    std::string error;
    auto module = PluginModule::load(TARVOKIN_MODULE_PATH, &error);
    ASSERT_NE(module, nullptr) << error;
    CRect legato;
    {
        x11test::PanelTwin twin;
        legato = twin.controlRect(16);
    }
    const Case cases[] = {
        {"idle", audioMasterIdle, true},
        {"idle", audioMasterIdle, false},
        {"begin edit", audioMasterBeginEdit, true},
        {"begin edit", audioMasterBeginEdit, false},
        {"automate", audioMasterAutomate, true},
        {"automate", audioMasterAutomate, false},
        {"end edit", audioMasterEndEdit, true},
        {"end edit", audioMasterEndEdit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c));
        gHost = {};
        AEffect* effect = module->entry()(&closingHost);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(
            effect->dispatcher(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(host), 0.0f), 1);
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
        XSync(display, False);
        const auto children = childrenOf(display, host);
        ASSERT_EQ(children.size(), 1u);

        gHost.closeOn = c.closeOn;
        gHost.closeEffect = c.closeEffect;
        click(children.front(),
              {(legato.left + legato.right) / 2, (legato.top + legato.bottom) / 2});
        for (int pass = 0; pass < 100 && !gHost.closed; ++pass) {
            effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const ClosingHost outcome = gHost;
        EXPECT_TRUE(outcome.closed) << "the click reached the host";
        EXPECT_TRUE(outcome.afterClose.empty())
            << "first request after close: " << outcome.afterClose.front();
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(childrenOf(display, host).empty()) << "the panel's window is gone";
        finish(effect, outcome);
    }
}

// The frame asks the host whether it can size the window, then to size it;
// the host closes at either question. Nothing is resized and nothing freed is
// touched. The panel never resizes itself, so the frame is driven here, in
// this process, in a real window.
TEST_F(X11Reentry, HostClosingInsideTheSizeWindowRequestsTouchesNothingFreed) {
    const Case cases[] = {
        {"can do sizeWindow", audioMasterCanDo, true},
        {"can do sizeWindow", audioMasterCanDo, false},
        {"size window", audioMasterSizeWindow, true},
        {"size window", audioMasterSizeWindow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c));
        gHost = {};
        AudioEffect* object = createEffectInstance(&closingHost);
        ASSERT_NE(object, nullptr);
        AEffect* effect = object->getAeffect();
        auto* editor = dynamic_cast<AEffGUIEditor*>(object->getEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(
            effect->dispatcher(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(host), 0.0f), 1);
        CFrame* frame = editor->getFrame();
        ASSERT_NE(frame, nullptr);

        gHost.closeOn = c.closeOn;
        gHost.closeEffect = c.closeEffect;
        EXPECT_FALSE(frame->setSize(kPanelWidth + 60, kPanelHeight + 40));
        const ClosingHost outcome = gHost;
        EXPECT_TRUE(outcome.closed);
        EXPECT_TRUE(outcome.afterClose.empty());
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(childrenOf(display, host).empty()) << "the panel's window is gone";
        finish(effect, outcome);
    }
}

} // namespace
