/*
 * Builds the panel's frame and its controls from the port's values, keeps non-owning pointers to
 * those controls for later updates, and turns control changes into host values for the port. The
 * constructor loads the background and handle bitmaps for the panel's whole life, while open loads
 * the control-only bitmaps just for the build. Once added, every control is the frame's;
 * forgetControls must run before the frame is let go, since applyParameter and the getters
 * otherwise reach into it. applyParameter carries port values to the controls, and controlChanged
 * carries control values to the port.
 */
#include "core/panel/tarvokin_panel.h"

#include "core/panel/format_percent.h"
#include "core/panel/parameter_port.h"
#include "core/parameter_conversions.h"
#include "core/parameter_table.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/con_off_button.h"
#include "gui/coption_menu.h"
#include "gui/cparam_display.h"
#include "gui/cvertical_slider.h"
#include "resources/panel_bitmaps.h"
#include "resources/panel_geometry.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

namespace {

// The panel's columns are the steps; its large sliders are Duration, Mix and Output.
static_assert(panel::kSteps == kNumSteps);
// levelPosition and the loops in buildControls reach the three level controls by tag minus
// kParamDuration, which needs their indices consecutive and as many as the panel draws.
static_assert(panel::kLargeSliders == kParamOutput - kParamDuration + 1);

CRect toCRect(const panel::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A bitmap holding one reference, or null when even that cannot be made.
CBitmap* loadBitmap(int id) noexcept {
    // A throwing allocation or constructor becomes null here, so callers only test for null, and
    // open and the constructor carry on without that bitmap.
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
    // The loads run in declaration order when open creates the struct; the destructor releases
    // whichever succeeded, whether open returns or throws.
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
    // A null control never reaches addView, and a refused one comes back null, so the panel's
    // field never points at a control the frame does not hold.
    if (control == nullptr || !frame->addView(control)) {
        return nullptr;
    }
    return control;
}

// A menu index as a float: the host value times the last index, in double.
float menuIndexFor(float value, int lastIndex) {
    // Multiplied in double and narrowed once: a host value of 0.5 with last index 7 gives 3.5, and
    // the fraction is kept for the menu.
    return static_cast<float>(static_cast<double>(value) * lastIndex);
}

// The entry a menu shows for its value: the integer part, within 0..top.
std::int32_t menuEntry(float value, std::int32_t top) {
    // Written negated so that NaN, like zero and negatives, gives entry 0; otherwise 3.9 gives 3,
    // and 20 with top 7 gives 7.
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= static_cast<float>(top) ? top : static_cast<std::int32_t>(value);
}

// 0, 1, 2 for Duration, Mix, Output; -1 for any other index.
int levelPosition(int index) {
    return index >= kParamDuration && index <= kParamOutput ? index - kParamDuration : -1;
}

} // namespace

int stepCountFor(float value) {
    // One above kNumSteps, the cap for an over-range count. With kTopLastStep at 15, a host value
    // of 0.5 gives 1 + trunc(7.5) = 8, and 2.0 gives 31, which is cut to 17.
    constexpr int kAboveEveryStep = kNumSteps + 1;
    const double steps = 1.0 + std::trunc(kTopLastStep * static_cast<double>(value));
    // Negated so that NaN lands here too; -1.0 gives 1 + trunc(-15) = -14, which also becomes 0.
    if (!(steps >= 0.0)) {
        return 0;
    }
    return steps > kAboveEveryStep ? kAboveEveryStep : static_cast<int>(steps);
}

// These three outlive every open: width, height and recolourStepHandles use them after the build.
// A failed load leaves null.
TarvokinPanel::TarvokinPanel(ParameterPort& port) : port(port) {
    backgroundBitmap = loadBitmap(panel::kBackgroundBitmap);
    activeHandleBitmap = loadBitmap(panel::kActiveHandleBitmap);
    inactiveHandleBitmap = loadBitmap(panel::kInactiveHandleBitmap);
}

TarvokinPanel::~TarvokinPanel() {
    release(activeHandleBitmap);
    release(inactiveHandleBitmap);
    release(backgroundBitmap);
}

int TarvokinPanel::width() const {
    return backgroundBitmap != nullptr ? backgroundBitmap->getWidth() : 0;
}

int TarvokinPanel::height() const {
    return backgroundBitmap != nullptr ? backgroundBitmap->getHeight() : 0;
}

CFrame* TarvokinPanel::open(void* parentWindow, CFrameOwner* owner, CControlListener* listener) {
    // Clears any pointers into an earlier frame first, so a failed open leaves none behind.
    forgetControls();
    try {
        ControlBitmaps bitmaps;
        auto* frame = new CFrame({0, 0, width(), height()}, parentWindow, owner);
        frame->setBackground(backgroundBitmap);
        try {
            buildControls(frame, listener, bitmaps.legato, bitmaps.stepBackground, bitmaps.knob,
                          bitmaps.declick);
        } catch (...) {
            // Pointers to controls already added are cleared before the frame goes; the exception
            // is then rethrown, so the outer handler returns null and the control bitmaps are
            // released.
            forgetControls();
            delete frame;
            throw;
        }
        return frame;
    } catch (...) {
        return nullptr;
    }
}

void TarvokinPanel::buildControls(CFrame* target, CControlListener* listener, CBitmap* legatoImages,
                                  CBitmap* stepBackground, CBitmap* knob, CBitmap* declickImages) {
    // Read once: slider i gets the active handle only when i is below the count, so a count of 8
    // lights sliders 0..7.
    const int steps = stepCountFor(port.value(kParamStep));
    for (int i = 0; i < kNumSteps; ++i) {
        // Made with nothrow so that a failed allocation drops only this control; add passes the
        // null on and the field stays null.
        auto* slider = new (std::nothrow) CVerticalSlider(
            toCRect(panel::stepSlider(i)), listener, kParamProbability + i,
            panel::kStepHandleTopAtOne, panel::kStepHandleTopAtZero,
            i < steps ? activeHandleBitmap : inactiveHandleBitmap, stepBackground, {0, 0});
        if (slider != nullptr) {
            slider->setOffsetHandle({panel::kStepHandleOffsetX, 0});
            // Values are set before add, so each control enters the frame at the port's value.
            slider->setValue(port.value(kParamProbability + i));
        }
        stepSlider[i] = add(target, slider);
    }
    for (int k = 0; k < kNumSteps; ++k) {
        auto* button = new (std::nothrow)
            COnOffButton(toCRect(panel::legatoSwitch(k)), listener, kParamLegato + k, legatoImages,
                         COnOffButton::kPreListenerUpdate);
        if (button != nullptr) {
            button->setValue(port.value(kParamLegato + k));
        }
        legatoButton[k] = add(target, button);
    }
    // All three show the panel behind them from the Duration slider's corner.
    const CPoint levelBackgroundOffset{panel::largeSlider(0).left, panel::largeSlider(0).top};
    CVerticalSlider** levelSliders[panel::kLargeSliders] = {&durationSlider, &mixSlider,
                                                            &outputSlider};
    for (int n = 0; n < panel::kLargeSliders; ++n) {
        const int tag = kParamDuration + n;
        auto* slider = new (std::nothrow)
            CVerticalSlider(toCRect(panel::largeSlider(n)), listener, tag, panel::kKnobTopAtOne,
                            panel::kKnobTopAtZero, knob, backgroundBitmap, levelBackgroundOffset);
        if (slider != nullptr) {
            slider->setValue(port.value(tag));
        }
        *levelSliders[n] = add(target, slider);
    }
    CParamDisplay** displays[panel::kLargeSliders] = {&durationDisplay, &mixDisplay,
                                                      &outputDisplay};
    for (int n = 0; n < panel::kLargeSliders; ++n) {
        // Displays have no listener or tag; after open, only applyParameter updates them, through
        // getLevelDisplay.
        auto* display = new (std::nothrow) CParamDisplay(toCRect(panel::valueBox(n)));
        if (display != nullptr) {
            display->setFont(kNormalFontSmall);
            display->setFontColor(kWhiteCColor);
            display->setBackColor(kBlackCColor);
            display->setValue(port.value(kParamDuration + n));
            // The display shows its host value through formatPercent, so 0.75 reads 75.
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
    stepMenu = new (std::nothrow) COptionMenu(toCRect(panel::kStepMenu), listener, kParamStep);
    if (stepMenu != nullptr) {
        setUpMenu(stepMenu);
        // Entry k reads k + 1, so the chosen entry's index is the zero-based last step.
        for (int k = 0; k <= kTopLastStep; ++k) {
            char text[12];
            std::snprintf(text, sizeof text, "%d", k + 1);
            stepMenu->addEntry(text);
        }
        // Placed from the raw product, e.g. 0.5 times kTopLastStep; applyParameter later places it
        // at the step count minus one instead.
        stepMenu->setValue(menuIndexFor(port.value(kParamStep), kTopLastStep));
        stepMenu = add(target, stepMenu);
    }
    noteMenu = new (std::nothrow) COptionMenu(toCRect(panel::kNoteMenu), listener, kParamNote);
    if (noteMenu != nullptr) {
        setUpMenu(noteMenu);
        for (const char* name : kNoteValueText) {
            noteMenu->addEntry(name);
        }
        noteMenu->setValue(menuIndexFor(port.value(kParamNote), kTopNoteValue));
        noteMenu = add(target, noteMenu);
    }

    auto* declick =
        new (std::nothrow) COnOffButton(toCRect(panel::kDeclickSwitch), listener, kParamDeclick,
                                        declickImages, COnOffButton::kPreListenerUpdate);
    if (declick != nullptr) {
        declick->setValue(port.value(kParamDeclick));
    }
    declickButton = add(target, declick);
}

// Only nulls the pointers: the controls belong to the frame, so nothing is deleted here.
void TarvokinPanel::forgetControls() {
    for (int i = 0; i < kNumSteps; ++i) {
        stepSlider[i] = nullptr;
        legatoButton[i] = nullptr;
    }
    durationSlider = mixSlider = outputSlider = nullptr;
    durationDisplay = mixDisplay = outputDisplay = nullptr;
    stepMenu = noteMenu = nullptr;
    declickButton = nullptr;
}

// Null sliders are skipped; setDirty makes the next idle pass redraw the swapped handle.
void TarvokinPanel::recolourStepHandles(int stepCount) {
    for (int i = 0; i < kNumSteps; ++i) {
        if (stepSlider[i] != nullptr) {
            stepSlider[i]->setHandle(i < stepCount ? activeHandleBitmap : inactiveHandleBitmap);
            stepSlider[i]->setDirty(true);
        }
    }
}

void TarvokinPanel::applyParameter(int index) {
    // parameterGroup gives null for any index outside the table, which is how other indices do
    // nothing.
    if (parameterGroup(index) == nullptr) {
        return;
    }
    const float p = port.value(index);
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
        // The menu takes the step count minus one rather than menuIndexFor, so a host value of 0.5
        // gives 8 steps and entry 7. Handles are recoloured only when the menu exists.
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
    } else {
        // Duration, Mix, Output: a slider and its display each.
        set(getLevelSlider(index));
        set(getLevelDisplay(index));
    }
}

void TarvokinPanel::controlChanged(CControl* control) {
    if (control == nullptr) {
        return;
    }
    // The tag is range-checked as a long before the narrowing cast, so a tag outside the table
    // never reaches parameterGroup.
    const long tag = control->getTag();
    const ParameterGroup* group =
        tag >= 0 && tag < kNumParams ? parameterGroup(static_cast<int>(tag)) : nullptr;
    if (group == nullptr) {
        return;
    }
    // For a menu, menuEntry truncates and clamps its value to 0..top before conversion, so 3.9
    // sends entry 3; every other control sends its value unchanged.
    const int index = static_cast<int>(tag);
    // A menu's value is the entry chosen; the host value splits 0..1 into the entries.
    const float value =
        group->stored == StoredAs::Selector
            ? hostFromSelector(menuEntry(control->getValue(), group->top), group->top)
            : control->getValue();
    // Marked before the port is called: the host may close the editor there,
    // and the control with it.
    control->setDirty(true);
    port.performEdit(index, value);
}

CVerticalSlider* TarvokinPanel::getStepSlider(int step) const {
    return step >= 0 && step < kNumSteps ? stepSlider[step] : nullptr;
}

COnOffButton* TarvokinPanel::getLegatoButton(int step) const {
    return step >= 0 && step < kNumSteps ? legatoButton[step] : nullptr;
}

CVerticalSlider* TarvokinPanel::getLevelSlider(int index) const {
    // Built on each call from the current fields, so after forgetControls every lookup gives null.
    CVerticalSlider* const sliders[] = {durationSlider, mixSlider, outputSlider};
    const int position = levelPosition(index);
    return position >= 0 ? sliders[position] : nullptr;
}

CParamDisplay* TarvokinPanel::getLevelDisplay(int index) const {
    CParamDisplay* const displays[] = {durationDisplay, mixDisplay, outputDisplay};
    const int position = levelPosition(index);
    return position >= 0 ? displays[position] : nullptr;
}
