// Where the editor's controls sit on the 440 x 210 panel, in panel pixels, and
// the handle travel of its sliders. The editor places its controls by these
// numbers and the bitmap generator draws the pictures to fit them
// (rectangles are right and bottom exclusive).
#pragma once

namespace panel {

struct Rect {
    int left, top, right, bottom;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
};

constexpr int kWidth = 440;
constexpr int kHeight = 210;

// Step grid: 16 columns of one step slider each.
constexpr int kSteps = 16;
constexpr int kGridLeft = 30;
constexpr int kGridTop = 51;
constexpr int kColumnWidth = 15;
constexpr int kGridBottom = 148;
constexpr int kGridRight = kGridLeft + kSteps * kColumnWidth;
constexpr int kStepHandleWidth = 14;
constexpr int kStepHandleHeight = 8;
constexpr int kStepHandleTopAtOne = 51;
constexpr int kStepHandleTopAtZero = 140;
constexpr int kStepHandleOffsetX = 1; // clears the grid line in the column's first pixel

constexpr Rect stepSlider(int i) {
    return {kGridLeft + kColumnWidth * i, kGridTop, kGridLeft + kColumnWidth * (i + 1),
            kGridBottom};
}

constexpr int kSwitchTop = 165;
constexpr int kSwitchSize = 15;
constexpr Rect legatoSwitch(int k) {
    return {kGridLeft + kColumnWidth * k, kSwitchTop, kGridLeft + kColumnWidth * (k + 1),
            kSwitchTop + kSwitchSize};
}

// The three large sliders (Duration, Mix, Output) and their value boxes.
constexpr int kLargeSliders = 3;
constexpr int kLargeSliderSpacing = 40;
constexpr int kLargeSliderLeft = 316;
constexpr int kKnobWidth = 17;
constexpr int kKnobHeight = 22;
constexpr int kKnobTopAtOne = 40;
constexpr int kKnobTopAtZero = 118;
constexpr int kSlotWidth = 7;
constexpr int kSlotHeight = 100;
constexpr int kValueBoxLeft = 312;
constexpr int kValueBoxWidth = 26;
constexpr int kValueBoxTop = 22;
constexpr int kValueBoxBottom = 33;

// A large slider spans its slot's height from the knob's top position at 1.
constexpr Rect largeSlider(int j) {
    const int left = kLargeSliderLeft + kLargeSliderSpacing * j;
    return {left, kKnobTopAtOne, left + kKnobWidth, kKnobTopAtOne + kSlotHeight};
}
constexpr Rect valueBox(int j) {
    const int left = kValueBoxLeft + kLargeSliderSpacing * j;
    return {left, kValueBoxTop, left + kValueBoxWidth, kValueBoxBottom};
}
// The slot sits centred in the slider's rectangle.
constexpr int slotLeft(int j) {
    return largeSlider(j).left + (kKnobWidth - kSlotWidth) / 2;
}

constexpr Rect kStepMenu{312, 167, 338, 178};
constexpr Rect kNoteMenu{356, 167, 382, 178};
constexpr Rect kDeclickSwitch{394, 165, 425, 180};

} // namespace panel
