/*
 * Turns what the picture tests inspect into plain values. offscreenPixels copies an offscreen
 * window's colours row by row into a Pixels of packed 0xRRGGBB words, the same layout readPixels
 * produces, so the two can be compared. controlRectIn looks up a control by tag among the frame's
 * views.
 */
#include "tests/x11/frame_pictures.h"

#include "gui/cframe.h"
#include "gui/cview.h"
#include "gui/posix/offscreen_window.h"

namespace x11test {

Pixels offscreenPixels(const OffscreenWindow& window) {
    Pixels pixels;
    pixels.width = window.width();
    pixels.height = window.height();
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const CColor c = window.pixel(x, y);
            // Each channel is widened to 32 bits before shifting, giving red in bits 16 to 23,
            // green in 8 to 15 and blue in 0 to 7; pushing in row order makes index y * width + x.
            pixels.rgb.push_back((std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) |
                                 c.blue);
        }
    }
    return pixels;
}

CRect controlRectIn(CFrame* frame, int tag) {
    // A null frame and a tag that no view carries both end the loop and return the default, empty
    // rectangle; only the frame's own views are searched.
    for (int i = 0; frame != nullptr && i < frame->getNbViews(); ++i) {
        auto* control = dynamic_cast<CControl*>(frame->getView(i));
        if (control != nullptr && control->getTag() == tag) {
            return control->getViewSize();
        }
    }
    return {};
}

} // namespace x11test
