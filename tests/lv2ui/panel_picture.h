// The panel drawn offscreen for given host values, with no plug-in format
// behind it: what a UI's window must show for the same values.
#pragma once

#include "core/panel/panel_editor.h"
#include "core/panel/parameter_port.h"
#include "core/parameter_ids.h"
#include "tests/x11/x11_display_support.h"

#include <array>

namespace lv2uitest {

// A port that holds host values (the defaults at first) and ignores edits.
class HeldValues : public ParameterPort {
public:
    HeldValues();
    float value(int index) override;
    void beginGesture(int) override {}
    void performEdit(int, float) override {}
    void endGesture(int) override {}
    bool canRequestSize() override { return false; }
    bool requestSize(int, int) override { return false; }
    void idle() override {}

    void set(int index, float hostValue);

private:
    std::array<float, kNumParams> values{};
};

class PanelPicture {
public:
    PanelPicture();
    void set(int index, float hostValue);
    // Redraws what changed and answers the pixels.
    x11test::Pixels pixels();
    // The rectangle of the control tagged tag (empty when none).
    CRect controlRect(int tag) const;

private:
    HeldValues values;
    PanelEditor editor{values};
};

// The window shows what the picture shows: the same drawing code on the
// same fonts, so at most a few text pixels may differ slightly.
bool looksTheSame(const x11test::Pixels& shown, const x11test::Pixels& expected,
                  std::string* why = nullptr);

} // namespace lv2uitest
