// The panel's bitmaps by resource number: the Windows BITMAP resources and the
// embedded copies on Linux carry these numbers, and so do the generator's files.
#pragma once

namespace panel {

enum BitmapId : int {
    kKnobBitmap = 101,           // handle of the three large sliders
    kDeclickBitmap = 102,        // Declick switch, off above and on below
    kBackgroundBitmap = 103,     // the whole panel
    kStepColumnBitmap = 104,     // background of every step slider
    kActiveHandleBitmap = 105,   // handle of a step inside the step count
    kLegatoBitmap = 106,         // legato switches, off above and on below
    kSlotBitmap = 107,           // a large slider's slot, painted into the panel
    kInactiveHandleBitmap = 108, // handle of a step outside the step count
};

} // namespace panel
