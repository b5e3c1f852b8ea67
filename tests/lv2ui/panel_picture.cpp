/*
 * Draws the panel offscreen with no plug-in format behind it. HeldValues is the editor's parameter
 * port. It starts from each parameter's default converted to a host value and ignores every edit,
 * so only set() changes what is drawn. PanelPicture opens its editor without a parent; pixels()
 * idles it to redraw and then copies the offscreen window. looksTheSame compares a UI window's
 * capture with such a picture within a small tolerance.
 */
#include "tests/lv2ui/panel_picture.h"

#include "core/panel_terms.h"
#include "gui/cframe.h"
#include "gui/cview.h"
#include "gui/posix/offscreen_window.h"
#include "tests/x11/frame_pictures.h"

#include <string>

namespace lv2uitest {

HeldValues::HeldValues() {
    for (int index = 0; index < kNumParams; ++index) {
        // Defaults are given in panel terms and converted, so value() answers in the same host
        // form a format would store.
        values[static_cast<std::size_t>(index)] =
            hostValueFromPanelTerms(index, defaultInPanelTerms(index));
    }
}

float HeldValues::value(int index) {
    // Indices outside 0..kNumParams-1 answer 0 rather than reading past the array; set ignores
    // them.
    return index >= 0 && index < kNumParams ? values[static_cast<std::size_t>(index)] : 0.0f;
}

void HeldValues::set(int index, float hostValue) {
    if (index >= 0 && index < kNumParams) {
        values[static_cast<std::size_t>(index)] = hostValue;
    }
}

PanelPicture::PanelPicture() {
    // values is declared before editor, so the port exists before the editor that holds it is
    // built.
    editor.open(nullptr);
}

void PanelPicture::set(int index, float hostValue) {
    // The value is stored first, so the editor reads the new value when parameterChanged asks the
    // port.
    values.set(index, hostValue);
    editor.parameterChanged(index);
}

x11test::Pixels PanelPicture::pixels() {
    x11test::Pixels pixels;
    auto* window = editor.frame() != nullptr ? OffscreenWindow::of(editor.frame()) : nullptr;
    if (window == nullptr) {
        // An editor whose frame did not open yields empty Pixels.
        return pixels;
    }
    // Idling flushes pending redraws, so the copy shows values set since the last call.
    editor.idle();
    return x11test::offscreenPixels(*window);
}

CRect PanelPicture::controlRect(int tag) const {
    return x11test::controlRectIn(editor.frame(), tag);
}

bool looksTheSame(const x11test::Pixels& shown, const x11test::Pixels& expected, std::string* why) {
    if (shown.width != expected.width || shown.height != expected.height) {
        if (why != nullptr) {
            *why = "sizes differ: " + std::to_string(shown.width) + "x" +
                   std::to_string(shown.height) + " against " + std::to_string(expected.width) +
                   "x" + std::to_string(expected.height);
        }
        return false;
    }
    const auto difference = x11test::compare(shown, expected, {0, 0, shown.width, shown.height});
    // At most one pixel in 500 may differ, each by at most 64; a 440x210 capture has 92400 pixels,
    // so 184 may differ.
    const bool same =
        difference.pixels <= shown.width * shown.height / 500 && difference.largest <= 64;
    if (!same && why != nullptr) {
        *why = std::to_string(difference.pixels) + " pixels differ, by up to " +
               std::to_string(difference.largest);
    }
    return same;
}

} // namespace lv2uitest
