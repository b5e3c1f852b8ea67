/*
 * Builds and drives the editor panel: per-step probability sliders and legato buttons, three level
 * sliders with percent displays, step and note menus and a declick button, each tagged with its
 * parameter index. open reads every value from the effect into a new frame, and close detaches the
 * frame and clears every control pointer. Host parameter changes are applied at once on the UI
 * thread; from any other thread they are marked in changedElsewhere and applied by the next idle.
 * Control edits return through valueChanged to setParameterAutomated. The background and handle
 * bitmaps stay loaded for the editor's life, while the editor holds the control bitmaps only while
 * open builds.
 */
#include "editor/tk_editor.h"

#include "editor/format_percent.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/con_off_button.h"
#include "gui/coption_menu.h"
#include "gui/cparam_display.h"
#include "gui/cvertical_slider.h"
#include "host/audio_effect.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Resource ids of the panel images, handed to the CBitmap constructor.
enum BitmapId {
    kKnobBitmap = 101,
    kDeclickBitmap = 102,
    kBackgroundBitmap = 103,
    kStepBackgroundBitmap = 104,
    kActiveHandleBitmap = 105,
    kLegatoBitmap = 106,
    kInactiveHandleBitmap = 108,
};

// Step grid: one column per step.
constexpr int kGridLeft = 30;
// Column i spans from 30 + 15 * i to 15 pixels further right. Example: the column of step 16 (i =
// 15) runs from 255 to 270.
constexpr int kColumnWidth = 15;
constexpr int kStepTop = 51;
constexpr int kStepBottom = 148;
constexpr int kStepHandleTopAtMax = 51;
constexpr int kStepHandleTopAtMin = 140;
constexpr int kLegatoTop = 165;
constexpr int kLegatoBottom = 180;
// The three large sliders and their displays, 40 pixels apart.
constexpr int kLevelLeft = 316;
// Slider n starts at 316 + 40 * n, giving 316, 356 and 396 for duration, mix and output, in the
// order of their parameter indices.
constexpr int kLevelSpacing = 40;
constexpr int kLevelWidth = 17;
constexpr int kLevelTop = 40;
constexpr int kLevelBottom = 140;
constexpr int kLevelHandleTopAtMax = 40;
constexpr int kLevelHandleTopAtMin = 118;
// Display n spans 312 + 40 * n to 26 pixels further right. Example: the first display spans
// 312..338, above its slider at 316..333.
constexpr int kDisplayLeft = 312;
constexpr int kDisplayWidth = 26;
constexpr int kDisplayTop = 22;
constexpr int kDisplayBottom = 33;

// Entry k of the note menu belongs to menu index k; the menu's value is the host value times 7.
constexpr const char* kNoteNames[] = {"1/4",  "1/8",  "1/16",  "1/32",
                                      "1/4T", "1/8T", "1/16T", "1/32T"};

// A bitmap holding one reference, or null when even that cannot be made.
CBitmap* loadBitmap(int id) noexcept {
    // A failed allocation or a throwing constructor yields null instead of an exception, so every
    // caller tests the bitmap.
    try {
        return new CBitmap(id);
    } catch (...) {
        return nullptr;
    }
}

void release(CBitmap*& bitmap) {
    // Gives up the held reference and nulls the pointer, so releasing the same pointer a second
    // time does nothing.
    if (bitmap != nullptr) {
        bitmap->forget();
        bitmap = nullptr;
    }
}

// The bitmaps only the controls use, held while open builds them.
struct ControlBitmaps {
    // The members load in declaration order. The destructor releases each one on every exit from
    // open, a throw included, and a failed load simply leaves that member null.
    CBitmap* declick = loadBitmap(kDeclickBitmap);
    CBitmap* legato = loadBitmap(kLegatoBitmap);
    CBitmap* stepBackground = loadBitmap(kStepBackgroundBitmap);
    CBitmap* knob = loadBitmap(kKnobBitmap);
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
    // A control whose nothrow new failed, or one that addView refuses, yields null. The editor's
    // slot for it then stays null, and every later use tests for that.
    if (control == nullptr || !frame->addView(control)) {
        return nullptr;
    }
    return control;
}

// A menu index as a float: the parameter value times the last index, in double.
float menuIndexFor(float value, int lastIndex) {
    // Example: note value 0.6 with last index 7 gives 4.2; the menu receives this product
    // unrounded.
    return static_cast<float>(static_cast<double>(value) * lastIndex);
}

} // namespace

int stepCountFor(float value) {
    // Example: host 0.5 gives 1 + trunc(7.5) = 8 steps, and 1.0 gives 16. NaN and results below 0
    // give 0, and results above 17 are capped at 17.
    const double steps = 1.0 + std::trunc(15.0 * static_cast<double>(value));
    if (!(steps >= 0.0)) {
        return 0;
    }
    return steps > 17.0 ? 17 : static_cast<int>(steps);
}

TKEditor::TKEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    // These three outlive each frame: rebuilt panels and recolourStepHandles reuse them without
    // reloading.
    backgroundBitmap = loadBitmap(kBackgroundBitmap);
    activeHandleBitmap = loadBitmap(kActiveHandleBitmap);
    inactiveHandleBitmap = loadBitmap(kInactiveHandleBitmap);
    rect.top = 0;
    rect.left = 0;
    // Without a background bitmap, right and bottom keep whatever values they had, and open builds
    // a 0 by 0 frame.
    if (backgroundBitmap != nullptr) {
        rect.right = static_cast<VstInt16>(backgroundBitmap->getWidth());
        rect.bottom = static_cast<VstInt16>(backgroundBitmap->getHeight());
    }
}

TKEditor::~TKEditor() {
    // A host that destroys the effect with the window still open loses nothing.
    close();
    // Released only after close, so no frame built with these bitmaps is still held here.
    release(activeHandleBitmap);
    release(inactiveHandleBitmap);
    release(backgroundBitmap);
}

float TKEditor::effectValue(VstInt32 index) const {
    // With no effect, every parameter reads as 0.
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

bool TKEditor::open(void* ptr) {
    // Some hosts open again without closing: the old frame goes first.
    close();
    systemWindow = ptr;
    // Records the opening thread as the UI thread; setParameter compares against it to decide
    // whether it may touch the controls.
    uiThread.store(std::this_thread::get_id());
    // The new frame reads every value afresh.
    for (auto& mark : changedElsewhere) {
        mark.store(false);
    }
    // Any throw while building, the frame's own new included, ends in the outer catch, which
    // leaves frame null and answers false.
    try {
        ControlBitmaps bitmaps;
        const int width = backgroundBitmap != nullptr ? backgroundBitmap->getWidth() : 0;
        const int height = backgroundBitmap != nullptr ? backgroundBitmap->getHeight() : 0;
        auto* newFrame = new CFrame({0, 0, width, height}, ptr, this);
        newFrame->setBackground(backgroundBitmap);
        // A frame whose controls fail to build is deleted here before the exception moves on, so
        // no half-built panel stays on the host window.
        try {
            buildControls(newFrame, bitmaps.legato, bitmaps.stepBackground, bitmaps.knob,
                          bitmaps.declick);
        } catch (...) {
            delete newFrame;
            throw;
        }
        // frame is published only after every control has been built.
        frame = newFrame;
        return true;
    } catch (...) {
        frame = nullptr;
        return false;
    }
}

void TKEditor::buildControls(CFrame* target, CBitmap* legatoImages, CBitmap* stepBackground,
                             CBitmap* knob, CBitmap* declickImages) {
    // Steps below the current count get the active handle and the others the inactive one;
    // recolourStepHandles repeats this when the count changes.
    const int steps = stepCountFor(effectValue(kParamStep));
    for (int i = 0; i < kNumSteps; ++i) {
        const int left = kGridLeft + kColumnWidth * i;
        auto* slider = new (std::nothrow) CVerticalSlider(
            {left, kStepTop, left + kColumnWidth, kStepBottom}, this, kParamProbability + i,
            kStepHandleTopAtMax, kStepHandleTopAtMin,
            i < steps ? activeHandleBitmap : inactiveHandleBitmap, stepBackground, {0, 0});
        if (slider != nullptr) {
            slider->setOffsetHandle({1, 0});
            slider->setValue(effectValue(kParamProbability + i));
        }
        stepSlider[i] = add(target, slider);
    }
    for (int k = 0; k < kNumSteps; ++k) {
        const int left = kGridLeft + kColumnWidth * k;
        auto* button = new (std::nothrow)
            COnOffButton({left, kLegatoTop, left + kColumnWidth, kLegatoBottom}, this,
                         kParamLegato + k, legatoImages, COnOffButton::kPreListenerUpdate);
        if (button != nullptr) {
            button->setValue(effectValue(kParamLegato + k));
        }
        legatoButton[k] = add(target, button);
    }
    // Slider n carries tag kParamDuration + n, so this array must follow the order of indices 35,
    // 36 and 37.
    CVerticalSlider** levelSliders[] = {&durationSlider, &mixSlider, &outputSlider};
    for (int n = 0; n < 3; ++n) {
        const int left = kLevelLeft + kLevelSpacing * n;
        const VstInt32 tag = kParamDuration + n;
        auto* slider = new (std::nothrow) CVerticalSlider(
            {left, kLevelTop, left + kLevelWidth, kLevelBottom}, this, tag, kLevelHandleTopAtMax,
            kLevelHandleTopAtMin, knob, backgroundBitmap, {kLevelLeft, kLevelTop});
        if (slider != nullptr) {
            slider->setValue(effectValue(tag));
        }
        *levelSliders[n] = add(target, slider);
    }
    // Each display starts from the same host value as the slider below it and shows that value
    // through formatPercent.
    CParamDisplay** displays[] = {&durationDisplay, &mixDisplay, &outputDisplay};
    for (int n = 0; n < 3; ++n) {
        const int left = kDisplayLeft + kLevelSpacing * n;
        auto* display = new (std::nothrow)
            CParamDisplay({left, kDisplayTop, left + kDisplayWidth, kDisplayBottom});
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
    // The menu's value is an entry index 0..15, not the host value: menuIndexFor scales the host
    // value up on the way in, and valueChanged divides by 15 on the way out.
    stepMenu = new (std::nothrow) COptionMenu({312, 167, 338, 178}, this, kParamStep);
    if (stepMenu != nullptr) {
        setUpMenu(stepMenu);
        for (int k = 0; k < kNumSteps; ++k) {
            char text[12];
            std::snprintf(text, sizeof text, "%d", k + 1);
            stepMenu->addEntry(text);
        }
        stepMenu->setValue(menuIndexFor(effectValue(kParamStep), 15));
        stepMenu = add(target, stepMenu);
    }
    noteMenu = new (std::nothrow) COptionMenu({356, 167, 382, 178}, this, kParamNote);
    if (noteMenu != nullptr) {
        setUpMenu(noteMenu);
        for (const char* name : kNoteNames) {
            noteMenu->addEntry(name);
        }
        noteMenu->setValue(menuIndexFor(effectValue(kParamNote), 7));
        noteMenu = add(target, noteMenu);
    }

    auto* declick = new (std::nothrow) COnOffButton(
        {394, 165, 425, 180}, this, kParamDeclick, declickImages, COnOffButton::kPreListenerUpdate);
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
    // Every control pointer goes null together with the frame, so the getters and applyParameter
    // find nothing until the next open.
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
    // Any thread other than the one that last ran open or idle counts as foreign.
    return uiThread.load() == std::this_thread::get_id();
}

void TKEditor::idle() {
    // Skipped while inMasterIdle is set or no frame exists; marks left in changedElsewhere wait
    // for a later idle. Each idle that applies them first re-records its own thread as the UI
    // thread.
    if (!inMasterIdle && frame != nullptr) {
        uiThread.store(std::this_thread::get_id());
        applyPendingParameters();
    }
    AEffGUIEditor::idle();
}

void TKEditor::setParameter(VstInt32 index, float /*value*/) {
    // The passed value is ignored: applyParameter reads the effect's current value, so a change
    // applied late still shows the latest value.
    if (index < 0 || index >= kNumParams) {
        return;
    }
    if (!onUiThread()) {
        // Controls and bitmaps belong to the UI thread: hand the change over.
        changedElsewhere[index].store(true);
        return;
    }
    // On the UI thread with no panel open, nothing is kept, because open reads every value afresh.
    if (frame != nullptr) {
        applyParameter(index);
    }
}

void TKEditor::applyPendingParameters() {
    for (VstInt32 index = 0; index < kNumParams; ++index) {
        // exchange clears each mark as it reads it. A mark set by another thread during this loop
        // is either applied now or left for the next idle.
        if (changedElsewhere[index].exchange(false)) {
            applyParameter(index);
        }
    }
}

void TKEditor::recolourStepHandles(int stepCount) {
    for (int i = 0; i < kNumSteps; ++i) {
        if (stepSlider[i] != nullptr) {
            // Marked dirty because only the handle bitmap changed, not the slider's value.
            stepSlider[i]->setHandle(i < stepCount ? activeHandleBitmap : inactiveHandleBitmap);
            stepSlider[i]->setDirty(true);
        }
    }
}

void TKEditor::applyParameter(VstInt32 index) {
    // One value p serves every control bound to this index, slider and display alike.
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
        // The menu shows the step count minus one as its entry. Example: host 0.5 gives 8 steps,
        // so the menu shows entry 7 and the handles of steps 0..7 turn active.
        if (stepMenu != nullptr) {
            const int steps = stepCountFor(p);
            stepMenu->setValue(static_cast<float>(steps - 1));
            recolourStepHandles(steps);
        }
    } else if (index == kParamNote) {
        if (noteMenu != nullptr) {
            noteMenu->setValue(menuIndexFor(p, 7));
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
    // One unsigned comparison also rejects negative tags: -1 becomes a huge value, far above
    // kParamOutput.
    if (static_cast<unsigned long>(tag) > static_cast<unsigned long>(kParamOutput)) {
        return;
    }
    // The two menus hold entry indices, which are scaled back to the 0..1 host range here.
    // Example: step entry 7 sends 7/15, and note entry 3 sends 3/7.
    const double v = control->getValue();
    float sent = static_cast<float>(v);
    if (tag == kParamStep) {
        sent = static_cast<float>(v / 15.0);
    } else if (tag == kParamNote) {
        sent = static_cast<float>(v / 7.0);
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
    // Relies on Duration, GateOff and Output having the consecutive indices 35..37, in the same
    // order as the arrays in the two getters below.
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
