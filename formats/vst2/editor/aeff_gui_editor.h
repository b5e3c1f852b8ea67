// AEffGUIEditor: the editor shell that binds the host's editor calls to a
// frame of the GUI library. It reports the window size, lets the frame redraw
// on idle, forwards keys and wheel, paces the idle work the controls ask for
// while they track the mouse, and passes edit gestures on to the effect.
// Its requests to the host go through the effect's parameter port, which
// the panel uses too.
//
// Threads: every operation runs on the UI thread (host/aeff_editor.h), the
// frame owner's ones from inside the frame's events and idle passes there;
// only setParameter (inherited) may come from another thread.
#pragma once

#include "formats/vst2/editor/effect_parameter_port.h"
#include "formats/vst2/shell/aeff_editor.h"
#include "gui/frame_owner.h"

#include <cstdint>
#include <memory>

class CFrame;

class AEffGUIEditor : public AEffEditor, public CFrameOwner {
public:
    // Takes the tick count, attaches itself to the effect and sets up OLE.
    explicit AEffGUIEditor(AudioEffect* effect);
    // Tears OLE down once. The frame is the panel's to let go of (in close).
    ~AEffGUIEditor() override;

    // UI: the host's editor calls.
    bool getRect(ERect** rect) override;
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool onWheel(float distance) override;
    bool setKnobMode(VstInt32 val) override;

    // UI, CFrameOwner: gestures, size requests and the host's idle go to the
    // host through the effect.
    void beginEdit(VstInt32 index) override;
    void endEdit(VstInt32 index) override;
    // The paced idle pass (see the .cpp).
    void doIdleStuff() override;
    bool hostCanSizeWindow() override;
    bool hostSizeWindow(int width, int height) override;

    CFrame* getFrame() const { return frame; }
    VstInt32 getKnobMode() const { return knobMode; }

protected:
    ERect rect{0, 0, 0, 0};
    std::uint32_t nextIdleTicks = 0;
    bool inMasterIdle = false;
    CFrame* frame = nullptr;
    VstInt32 knobMode = 0;

    // True once this editor is destroyed. A host may close the effect, and
    // with it this editor, from inside any request the editor sends; code
    // that runs on after a request keeps a copy and checks it first.
    std::shared_ptr<const bool> destroyedFlag() const { return destroyed; }

    // The effect as the panel sees it.
    ParameterPort& parameterPort() { return effectPort; }

private:
    EffectParameterPort effectPort;
    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
};
