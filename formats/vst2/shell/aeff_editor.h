// AEffEditor: the plain editor interface the dispatcher drives for the editor
// opcodes. It lives beside the effect base because the dispatcher and the
// effect's destructor need it; the GUI-bound shell derives from it in editor/.
//
// Threads: the host calls every operation but setParameter on its
// user-interface (UI) thread, the one that opened the editor (the dispatcher
// checks that in debug builds, see uiThreadCheck); setParameter comes from
// whichever thread changes a parameter, the audio thread included.
#pragma once

#include "abi/vst_abi.h"
#include "formats/vst2/shell/ui_thread_check.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect(effect), systemWindow(nullptr) {}
    virtual ~AEffEditor() = default;

    // any: the effect is fixed at construction.
    virtual AudioEffect* getEffect() { return effect; }
    // UI, also before open: stores where the host finds the editor's
    // rectangle; the plain editor has none.
    virtual bool getRect(ERect** rect) {
        if (rect != nullptr) {
            *rect = nullptr;
        }
        return false;
    }
    // UI: the window's life, idle time, keys, wheel and knob mode.
    virtual bool open(void* ptr) {
        systemWindow = ptr;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onKeyUp(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }
    virtual bool setKnobMode(VstInt32 /*val*/) { return false; }
    // any: told of every parameter change the effect receives, with the index
    // and the value as the effect got them; the plain editor has nothing to show.
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // The thread the host opened this editor on; the dispatcher keeps it.
    UiThreadCheck& uiThreadCheck() { return uiThread; }

protected:
    AudioEffect* effect;
    void* systemWindow;

private:
    UiThreadCheck uiThread;
};
