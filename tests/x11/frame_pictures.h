// What the picture tests read off a frame of our GUI library, whatever
// format's editor owns it.
#pragma once

#include "tests/x11/x11_display_support.h"

class CFrame;
class OffscreenWindow;

namespace x11test {

// The picture an offscreen frame holds (a panel drawn without a window).
Pixels offscreenPixels(const OffscreenWindow& window);
// The rectangle of the frame's control with this tag; empty when there is none.
CRect controlRectIn(CFrame* frame, int tag);

} // namespace x11test
