#include "formats/vst2/editor/tk_editor.h"

#include "gui/cframe.h"

TKEditor::TKEditor(AudioEffect* effect) : AEffGUIEditor(effect), panel(parameterPort()) {
    rect.top = 0;
    rect.left = 0;
    rect.right = static_cast<VstInt16>(panel.width());
    rect.bottom = static_cast<VstInt16>(panel.height());
}

TKEditor::~TKEditor() {
    // A host that destroys the effect with the window still open loses nothing.
    close();
}

bool TKEditor::open(void* ptr) {
    // Some hosts open again without closing: the old frame goes first.
    close();
    systemWindow = ptr;
    uiThread.store(std::this_thread::get_id());
    // The new frame reads every value afresh.
    for (auto& mark : changedElsewhere) {
        mark.store(false);
    }
    frame = panel.open(ptr, this, this);
    return frame != nullptr;
}

void TKEditor::close() {
    // The editor forgets the panel at once. The host may close from inside a
    // control's tracking loop (through its idle callback): the frame then
    // ends the open gesture, stays detached until that event returns and
    // deletes itself there.
    CFrame* closing = frame;
    frame = nullptr;
    panel.forgetControls();
    if (closing != nullptr) {
        closing->forget();
    }
    AEffGUIEditor::close();
}

bool TKEditor::onUiThread() const {
    return uiThread.load() == std::this_thread::get_id();
}

void TKEditor::idle() {
    if (!inMasterIdle && frame != nullptr) {
        uiThread.store(std::this_thread::get_id());
        applyPendingParameters();
    }
    AEffGUIEditor::idle();
}

void TKEditor::setParameter(VstInt32 index, float /*value*/) {
    if (index < 0 || index >= kNumParams) {
        return;
    }
    if (!onUiThread()) {
        // Controls and bitmaps belong to the UI thread: hand the change over.
        changedElsewhere[index].store(true);
        return;
    }
    if (frame != nullptr) {
        panel.applyParameter(index);
    }
}

void TKEditor::applyPendingParameters() {
    for (VstInt32 index = 0; index < kNumParams; ++index) {
        if (changedElsewhere[index].exchange(false)) {
            panel.applyParameter(index);
        }
    }
}

void TKEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    panel.controlChanged(control);
}

CVerticalSlider* TKEditor::getStepSlider(int step) const {
    return frame != nullptr ? panel.getStepSlider(step) : nullptr;
}

COnOffButton* TKEditor::getLegatoButton(int step) const {
    return frame != nullptr ? panel.getLegatoButton(step) : nullptr;
}

COptionMenu* TKEditor::getStepMenu() const {
    return frame != nullptr ? panel.getStepMenu() : nullptr;
}

COptionMenu* TKEditor::getNoteMenu() const {
    return frame != nullptr ? panel.getNoteMenu() : nullptr;
}

COnOffButton* TKEditor::getDeclickButton() const {
    return frame != nullptr ? panel.getDeclickButton() : nullptr;
}

CVerticalSlider* TKEditor::getLevelSlider(int index) const {
    return frame != nullptr ? panel.getLevelSlider(index) : nullptr;
}

CParamDisplay* TKEditor::getLevelDisplay(int index) const {
    return frame != nullptr ? panel.getLevelDisplay(index) : nullptr;
}
