#include "formats/vst2/editor/tk_editor.h"

#include "core/panel/format_percent.h"
#include "core/parameter_table.h"
#include "formats/vst2/shell/audio_effect.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/con_off_button.h"
#include "gui/coption_menu.h"
#include "gui/cparam_display.h"
#include "gui/cvertical_slider.h"
#include "resources/panel_bitmaps.h"
#include "resources/panel_geometry.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// The panel's columns are the effect's steps; its large sliders are Duration, Mix and Output.
static_assert(panel::kSteps == kNumSteps);
static_assert(panel::kLargeSliders == kParamOutput - kParamDuration + 1);

CRect toCRect(const panel::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A bitmap holding one reference, or null when even that cannot be made.
CBitmap* loadBitmap(int id) noexcept {
    try {
        return new CBitmap(id);
    } catch (...) {
        return nullptr;
    }
}

void release(CBitmap*& bitmap) {
    if (bitmap != nullptr) {
        bitmap->forget();
        bitmap = nullptr;
    }
}

// The bitmaps only the controls use, held while open builds them.
struct ControlBitmaps {
    CBitmap* declick = loadBitmap(panel::kDeclickBitmap);
    CBitmap* legato = loadBitmap(panel::kLegatoBitmap);
    CBitmap* stepBackground = loadBitmap(panel::kStepColumnBitmap);
    CBitmap* knob = loadBitmap(panel::kKnobBitmap);
    ~ControlBitmaps() {
        release(declick);
        release(legato);
        release(stepBackground);
        release(knob);
    }
};

// Adds a control to the frame; the frame deletes it if it cannot keep it.
template <typename Control>
Control* add(CFrame* frame, Control* control) {
    if (control == nullptr || !frame->addView(control)) {
        return nullptr;
    }
    return control;
}

// A menu index as a float: the parameter value times the last index, in double.
float menuIndexFor(float value, int lastIndex) {
    return static_cast<float>(static_cast<double>(value) * lastIndex);
}

} // namespace

int stepCountFor(float value) {
    constexpr int kAboveEveryStep = kNumSteps + 1;
    const double steps = 1.0 + std::trunc(kTopLastStep * static_cast<double>(value));
    if (!(steps >= 0.0)) {
        return 0;
    }
    return steps > kAboveEveryStep ? kAboveEveryStep : static_cast<int>(steps);
}

TKEditor::TKEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    backgroundBitmap = loadBitmap(panel::kBackgroundBitmap);
    activeHandleBitmap = loadBitmap(panel::kActiveHandleBitmap);
    inactiveHandleBitmap = loadBitmap(panel::kInactiveHandleBitmap);
    rect.top = 0;
    rect.left = 0;
    if (backgroundBitmap != nullptr) {
        rect.right = static_cast<VstInt16>(backgroundBitmap->getWidth());
        rect.bottom = static_cast<VstInt16>(backgroundBitmap->getHeight());
    }
}

TKEditor::~TKEditor() {
    // A host that destroys the effect with the window still open loses nothing.
    close();
    release(activeHandleBitmap);
    release(inactiveHandleBitmap);
    release(backgroundBitmap);
}

float TKEditor::effectValue(VstInt32 index) const {
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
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
    try {
        ControlBitmaps bitmaps;
        const int width = backgroundBitmap != nullptr ? backgroundBitmap->getWidth() : 0;
        const int height = backgroundBitmap != nullptr ? backgroundBitmap->getHeight() : 0;
        auto* newFrame = new CFrame({0, 0, width, height}, ptr, this);
        newFrame->setBackground(backgroundBitmap);
        try {
            buildControls(newFrame, bitmaps.legato, bitmaps.stepBackground, bitmaps.knob,
                          bitmaps.declick);
        } catch (...) {
            delete newFrame;
            throw;
        }
        frame = newFrame;
        return true;
    } catch (...) {
        frame = nullptr;
        return false;
    }
}

void TKEditor::buildControls(CFrame* target, CBitmap* legatoImages, CBitmap* stepBackground,
                             CBitmap* knob, CBitmap* declickImages) {
    const int steps = stepCountFor(effectValue(kParamStep));
    for (int i = 0; i < kNumSteps; ++i) {
        auto* slider = new (std::nothrow) CVerticalSlider(
            toCRect(panel::stepSlider(i)), this, kParamProbability + i, panel::kStepHandleTopAtOne,
            panel::kStepHandleTopAtZero, i < steps ? activeHandleBitmap : inactiveHandleBitmap,
            stepBackground, {0, 0});
        if (slider != nullptr) {
            slider->setOffsetHandle({panel::kStepHandleOffsetX, 0});
            slider->setValue(effectValue(kParamProbability + i));
        }
        stepSlider[i] = add(target, slider);
    }
    for (int k = 0; k < kNumSteps; ++k) {
        auto* button =
            new (std::nothrow) COnOffButton(toCRect(panel::legatoSwitch(k)), this, kParamLegato + k,
                                            legatoImages, COnOffButton::kPreListenerUpdate);
        if (button != nullptr) {
            button->setValue(effectValue(kParamLegato + k));
        }
        legatoButton[k] = add(target, button);
    }
    // All three show the panel behind them from the Duration slider's corner.
    const CPoint levelBackgroundOffset{panel::largeSlider(0).left, panel::largeSlider(0).top};
    CVerticalSlider** levelSliders[panel::kLargeSliders] = {&durationSlider, &mixSlider,
                                                            &outputSlider};
    for (int n = 0; n < panel::kLargeSliders; ++n) {
        const VstInt32 tag = kParamDuration + n;
        auto* slider = new (std::nothrow)
            CVerticalSlider(toCRect(panel::largeSlider(n)), this, tag, panel::kKnobTopAtOne,
                            panel::kKnobTopAtZero, knob, backgroundBitmap, levelBackgroundOffset);
        if (slider != nullptr) {
            slider->setValue(effectValue(tag));
        }
        *levelSliders[n] = add(target, slider);
    }
    CParamDisplay** displays[panel::kLargeSliders] = {&durationDisplay, &mixDisplay,
                                                      &outputDisplay};
    for (int n = 0; n < panel::kLargeSliders; ++n) {
        auto* display = new (std::nothrow) CParamDisplay(toCRect(panel::valueBox(n)));
        if (display != nullptr) {
            display->setFont(kNormalFontSmall);
            display->setFontColor(kWhiteCColor);
            display->setBackColor(kBlackCColor);
            display->setValue(effectValue(kParamDuration + n));
            display->setStringConvert(&formatPercent);
        }
        *displays[n] = add(target, display);
    }

    auto setUpMenu = [](COptionMenu* menu) {
        menu->setFont(kNormalFontSmaller);
        menu->setFontColor(kWhiteCColor);
        menu->setBackColor(kBlackCColor);
        menu->setHoriAlign(kCenterText);
    };
    stepMenu = new (std::nothrow) COptionMenu(toCRect(panel::kStepMenu), this, kParamStep);
    if (stepMenu != nullptr) {
        setUpMenu(stepMenu);
        for (int k = 0; k <= kTopLastStep; ++k) {
            char text[12];
            std::snprintf(text, sizeof text, "%d", k + 1);
            stepMenu->addEntry(text);
        }
        stepMenu->setValue(menuIndexFor(effectValue(kParamStep), kTopLastStep));
        stepMenu = add(target, stepMenu);
    }
    noteMenu = new (std::nothrow) COptionMenu(toCRect(panel::kNoteMenu), this, kParamNote);
    if (noteMenu != nullptr) {
        setUpMenu(noteMenu);
        for (const char* name : kNoteValueText) {
            noteMenu->addEntry(name);
        }
        noteMenu->setValue(menuIndexFor(effectValue(kParamNote), kTopNoteValue));
        noteMenu = add(target, noteMenu);
    }

    auto* declick =
        new (std::nothrow) COnOffButton(toCRect(panel::kDeclickSwitch), this, kParamDeclick,
                                        declickImages, COnOffButton::kPreListenerUpdate);
    if (declick != nullptr) {
        declick->setValue(effectValue(kParamDeclick));
    }
    declickButton = add(target, declick);
}

void TKEditor::close() {
    // The editor forgets the panel at once. The host may close from inside a
    // control's tracking loop (through its idle callback): the frame then
    // ends the open gesture, stays detached until that event returns and
    // deletes itself there.
    CFrame* closing = frame;
    frame = nullptr;
    for (int i = 0; i < kNumSteps; ++i) {
        stepSlider[i] = nullptr;
        legatoButton[i] = nullptr;
    }
    durationSlider = mixSlider = outputSlider = nullptr;
    durationDisplay = mixDisplay = outputDisplay = nullptr;
    stepMenu = noteMenu = nullptr;
    declickButton = nullptr;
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
        applyParameter(index);
    }
}

void TKEditor::applyPendingParameters() {
    for (VstInt32 index = 0; index < kNumParams; ++index) {
        if (changedElsewhere[index].exchange(false)) {
            applyParameter(index);
        }
    }
}

void TKEditor::recolourStepHandles(int stepCount) {
    for (int i = 0; i < kNumSteps; ++i) {
        if (stepSlider[i] != nullptr) {
            stepSlider[i]->setHandle(i < stepCount ? activeHandleBitmap : inactiveHandleBitmap);
            stepSlider[i]->setDirty(true);
        }
    }
}

void TKEditor::applyParameter(VstInt32 index) {
    const float p = effectValue(index);
    auto set = [p](CControl* control) {
        if (control != nullptr) {
            control->setValue(p);
        }
    };
    if (index >= kParamProbability && index < kParamProbability + kNumSteps) {
        set(stepSlider[index - kParamProbability]);
    } else if (index >= kParamLegato && index < kParamLegato + kNumSteps) {
        set(legatoButton[index - kParamLegato]);
    } else if (index == kParamStep) {
        if (stepMenu != nullptr) {
            const int steps = stepCountFor(p);
            stepMenu->setValue(static_cast<float>(steps - 1));
            recolourStepHandles(steps);
        }
    } else if (index == kParamNote) {
        if (noteMenu != nullptr) {
            noteMenu->setValue(menuIndexFor(p, kTopNoteValue));
        }
    } else if (index == kParamDeclick) {
        set(declickButton);
    } else if (index == kParamDuration) {
        set(durationSlider);
        set(durationDisplay);
    } else if (index == kParamGateOff) {
        set(mixSlider);
        set(mixDisplay);
    } else if (index == kParamOutput) {
        set(outputSlider);
        set(outputDisplay);
    }
}

void TKEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    if (control == nullptr) {
        return;
    }
    const long tag = control->getTag();
    if (static_cast<unsigned long>(tag) > static_cast<unsigned long>(kParamOutput)) {
        return;
    }
    const double v = control->getValue();
    float sent = static_cast<float>(v);
    if (tag == kParamStep) {
        sent = static_cast<float>(v / kTopLastStep);
    } else if (tag == kParamNote) {
        sent = static_cast<float>(v / kTopNoteValue);
    }
    // Marked before the host hears of the change: it may close the editor
    // there, and the control with it.
    control->setDirty(true);
    if (effect != nullptr) {
        effect->setParameterAutomated(static_cast<VstInt32>(tag), sent);
    }
}

CVerticalSlider* TKEditor::getStepSlider(int step) const {
    return frame != nullptr && step >= 0 && step < kNumSteps ? stepSlider[step] : nullptr;
}

COnOffButton* TKEditor::getLegatoButton(int step) const {
    return frame != nullptr && step >= 0 && step < kNumSteps ? legatoButton[step] : nullptr;
}

// 0, 1, 2 for Duration, Mix, Output; -1 for any other index.
static int levelPosition(int index) {
    return index >= kParamDuration && index <= kParamOutput ? index - kParamDuration : -1;
}

CVerticalSlider* TKEditor::getLevelSlider(int index) const {
    CVerticalSlider* const sliders[] = {durationSlider, mixSlider, outputSlider};
    const int position = levelPosition(index);
    return frame != nullptr && position >= 0 ? sliders[position] : nullptr;
}

CParamDisplay* TKEditor::getLevelDisplay(int index) const {
    CParamDisplay* const displays[] = {durationDisplay, mixDisplay, outputDisplay};
    const int position = levelPosition(index);
    return frame != nullptr && position >= 0 ? displays[position] : nullptr;
}
