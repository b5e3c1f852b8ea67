// TKEditor: the plug-in's editor in a VST 2.4 host. The panel itself (its
// controls, their values, the step handles) is a TarvokinPanel over the
// effect's parameter port; this editor owns its frame, listens to its
// controls and shows the effect's parameter changes on it.
#pragma once

#include "core/panel/tarvokin_panel.h"
#include "core/parameter_ids.h"
#include "formats/vst2/editor/aeff_gui_editor.h"
#include "gui/cview.h"

#include <atomic>
#include <thread>

class TKEditor : public AEffGUIEditor, public CControlListener {
public:
    // Loads the panel's bitmaps and takes the editor's size from the panel.
    explicit TKEditor(AudioEffect* effect);
    ~TKEditor() override;

    // Builds the frame and its 41 controls from the current parameter values.
    // Opening again while open replaces the frame. A null parent gives an
    // offscreen frame. False only when the frame cannot be made.
    bool open(void* ptr) override;
    // Forgets the frame and its controls at once; the frame goes away when
    // any event it is still delivering returns (see CFrame::forget).
    void close() override;
    // Applies parameter changes that arrived on other threads, then redraws.
    void idle() override;
    // Moves the control of a parameter. On the UI thread at once; from any
    // other thread the change is marked and applied at the next idle pass.
    void setParameter(VstInt32 index, float value) override;

    // A control changed: the panel sends its value to the effect.
    void valueChanged(CDrawContext* context, CControl* control) override;

    // The controls, for tests and tools; null while closed.
    CVerticalSlider* getStepSlider(int step) const;
    COnOffButton* getLegatoButton(int step) const;
    COptionMenu* getStepMenu() const;
    COptionMenu* getNoteMenu() const;
    COnOffButton* getDeclickButton() const;
    CVerticalSlider* getLevelSlider(int index) const; // 35, 36 or 37
    CParamDisplay* getLevelDisplay(int index) const;  // 35, 36 or 37
    CBitmap* getActiveHandle() const { return panel.getActiveHandle(); }
    CBitmap* getInactiveHandle() const { return panel.getInactiveHandle(); }

private:
    void applyPendingParameters();
    bool onUiThread() const;

    TarvokinPanel panel;

    // The thread that opens and idles the panel, and the parameters changed
    // elsewhere since the last idle pass.
    std::atomic<std::thread::id> uiThread{};
    std::atomic<bool> changedElsewhere[kNumParams] = {};
};
