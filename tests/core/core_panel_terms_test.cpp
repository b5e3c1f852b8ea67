// Parameters in the panel's terms (what LV2 ports carry and what settings
// for people are written in) to host values and back.
#include "core/factory_presets.h"
#include "core/panel_terms.h"
#include "core/parameter_conversions.h"
#include "core/parameter_table.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// NaN and infinity, used for inputs outside any panel range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One expectation: a parameter index, a value in panel terms, and the exact float host value it
// must convert to.
struct TermsCase {
    int index;
    double terms;
    float hostValue;
};

// Rows are compared with exact equality, so each expected value must be the very float the
// conversion yields. Step counts are 1-based while selectors are 0-based: 12 steps is selector 11,
// 11.5 rounds up to it and 11.49 rounds down to selector 10.
TEST(PanelTerms, EachKindBecomesTheHostValueTheParameterModelStores) {
    const TermsCase cases[] = {
        // percentages: x / 100 formed in double, rounded once; not clamped
        {kParamProbability + 1, 35.0, 0.35f},
        {kParamDuration, 100.0, 1.0f},
        {kParamGateOff, 40.0, 0.4f}, // Mix 40 %: the host value of parameter 36
        {kParamOutput, 150.0, 1.5f},
        {kParamOutput, -20.0, -0.2f},
        // toggles: on above 0
        {kParamLegato, 0.0, 0.0f},
        {kParamLegato + 15, 0.01, 1.0f},
        {kParamDeclick, -1.0, 0.0f},
        {kParamDeclick, kInf, 1.0f},
        // the step count: nearest of 1..16
        {kParamStep, 12.0, hostFromSelector(11, kTopLastStep)},
        {kParamStep, 11.5, hostFromSelector(11, kTopLastStep)},
        {kParamStep, 11.49, hostFromSelector(10, kTopLastStep)},
        {kParamStep, 0.0, hostFromSelector(0, kTopLastStep)},
        {kParamStep, 1e300, hostFromSelector(15, kTopLastStep)},
        {kParamStep, -kInf, hostFromSelector(0, kTopLastStep)},
        // the note entry: nearest of 0..7
        {kParamNote, 5.0, hostFromSelector(5, kTopNoteValue)},
        {kParamNote, 6.6, hostFromSelector(7, kTopNoteValue)},
        {kParamNote, 99.0, hostFromSelector(7, kTopNoteValue)},
        // NaN: the default's host value
        {kParamStep, kNaN, hostFromSelector(7, kTopLastStep)},
        {kParamProbability + 1, kNaN, 0.0f},
        {kParamDeclick, kNaN, 1.0f},
        {kParamGateOff, kNaN, 1.0f},
    };
    for (const TermsCase& c : cases) {
        EXPECT_EQ(hostValueFromPanelTerms(c.index, c.terms), c.hostValue)
            << "index " << c.index << " terms " << c.terms;
    }
    // An index past the table converts to 0.
    EXPECT_EQ(hostValueFromPanelTerms(kNumParams, 50.0), 0.0f);
}

// Every whole step count 1..16 and every note entry 0..7 must survive a trip to a host value and
// back unchanged.
TEST(PanelTerms, EveryEntryAndTheDefaultsSurviveTheRoundTrip) {
    for (int steps = 1; steps <= 16; ++steps) {
        EXPECT_EQ(panelTermsFromHostValue(kParamStep, hostValueFromPanelTerms(kParamStep, steps)),
                  steps);
    }
    for (int note = 0; note <= kTopNoteValue; ++note) {
        EXPECT_EQ(panelTermsFromHostValue(kParamNote, hostValueFromPanelTerms(kParamNote, note)),
                  note);
    }
    // Expected defaults paired by position with the indices below: the first step at 100, the
    // second at 0, 8 steps, note entry 2, and so on.
    const double defaults[] = {100, 0, 8, 2, 1, 100, 100, 100};
    const int indices[] = {kParamProbability, kParamProbability + 1, kParamStep,    kParamNote,
                           kParamDeclick,     kParamDuration,        kParamGateOff, kParamOutput};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(defaultInPanelTerms(indices[i]), defaults[i]) << indices[i];
    }
    EXPECT_EQ(panelTermsRange(kParamStep).minimum, 1.0);
    EXPECT_EQ(panelTermsRange(kParamStep).maximum, 16.0);
    EXPECT_EQ(panelTermsRange(kParamNote).maximum, 7.0);
    // Output's panel range tops out at 100, even though the conversion above accepts 150 without
    // clamping it.
    EXPECT_EQ(panelTermsRange(kParamOutput).maximum, 100.0);
}

// Preset 0 is the default and sets nothing, and every setting of every preset must lie within its
// parameter's panel range. presetValue answers the preset's own setting where there is one and the
// default otherwise, as Output's 100 shows.
TEST(FactoryPresets, TheDefaultComesFirstAndEverySettingIsInRange) {
    const auto presets = factoryPresets();
    // At least two presets are required because the final checks read presets[1].
    ASSERT_GE(presets.size(), 2u);
    EXPECT_TRUE(presets[0].settings.empty());
    for (const FactoryPreset& preset : presets) {
        for (const PresetSetting& setting : preset.settings) {
            const PanelTermsRange range = panelTermsRange(setting.index);
            EXPECT_GE(setting.value, range.minimum) << preset.name << " " << setting.index;
            EXPECT_LE(setting.value, range.maximum) << preset.name << " " << setting.index;
        }
    }
    // A value the preset sets, and one it leaves at the default.
    EXPECT_EQ(presetValue(presets[1], kParamStep), presets[1].settings[0].value);
    EXPECT_EQ(presetValue(presets[1], kParamOutput), 100.0);
}

} // namespace
