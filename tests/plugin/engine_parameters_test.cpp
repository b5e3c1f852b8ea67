// The 38 parameters of a live effect: stored forms, what getParameter and the
// display texts give back, side effects on the gate, the editor's calls, and
// what out-of-contract input does.
#include "core/parameter_fields.h"
#include "core/parameter_table.h"
#include "tests/plugin/engine_test_support.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// expectedGet is the host value read back after storing; expectedDisplay is the text
// getParameterDisplay then writes.
struct SetCase {
    VstInt32 index;
    float value;
    float expectedGet;
    const char* expectedDisplay;
};

class Parameters : public testing::Test, protected EffectWithEditor {};

// Selectors store the truncated entry and read back k/top: Step 0.99 gives 14.85, truncated to 14,
// read back as 14/15 and shown one-based as "15"; Note 0.5 gives 3.5, entry 3, "1/32". Switches
// store 0 or 1 from one half. Gateoff is stored as the complement, so host 1.0 shows "0". Levels
// read back as sent and display the truncated percent, 0.57 showing 56.
TEST_F(Parameters, StoredFormsReadBackAsTheTableSays) {
    const SetCase cases[] = {
        {32, 1.0f, 1.0f, "16"},
        {32, 0.99f, 14.0f / 15.0f, "15"},
        {32, 0.0f, 0.0f, "1"},
        {33, 0.5f, 3.0f / 7.0f, "1/32"},
        {33, 0.999f, 6.0f / 7.0f, "1/16T"},
        {33, 1.0f, 1.0f, "1/32T"},
        {33, 0.0f, 0.0f, "1/4"},
        {16, 0.49f, 0.0f, "0"},
        {16, 0.5f, 1.0f, "1"},
        {31, 1.0f, 1.0f, "1"},
        {34, 0.5f, 1.0f, "1"},
        {34, 0.2f, 0.0f, "0"},
        {36, 1.0f, 1.0f, "0"},
        {36, 0.0f, 0.0f, "100"},
        {0, 0.57f, 0.57f, "56"},
        {15, 0.999f, 0.999f, "99"},
        {35, 0.25f, 0.25f, "25"},
        {37, 0.5f, 0.5f, "50"},
    };
    for (const auto& c : cases) {
        effect.setParameter(c.index, c.value);
        EXPECT_EQ(effect.getParameter(c.index), c.expectedGet) << c.index << " <- " << c.value;
        EXPECT_EQ(display(c.index), c.expectedDisplay) << c.index << " <- " << c.value;
    }
}

// Gateoff 0.3 is stored as 1 - 0.3 rounded to float, just below 0.7, so it shows 69; reading it
// back complements again, so the host value comes back within 2^-25 of 0.3 rather than exactly.
TEST_F(Parameters, MixIsStoredAsTheGateOffLevel) {
    effect.setParameter(36, 0.3f);
    EXPECT_EQ(display(36), "69"); // the level is the float nearest 0.7, just below it
    EXPECT_NEAR(effect.getParameter(36), 0.3f, std::ldexp(1.0, -25));
}

TEST_F(Parameters, SelectorsSurviveEveryRoundTripThroughTheHost) {
    const std::pair<VstInt32, int> selectors[] = {{32, 15}, {33, 7}};
    for (const auto& [index, top] : selectors) {
        for (int k = 0; k <= top; ++k) {
            // (k + 0.5) / top lies in the middle of entry k, so Step k = 11 sends 11.5 / 15, about
            // 0.7667, which truncates to 11.
            effect.setParameter(index, static_cast<float>((k + 0.5) / top)); // selects k
            const float host = effect.getParameter(index);
            const std::string before = display(index);
            effect.setParameter(index, host);
            EXPECT_EQ(effect.getParameter(index), host) << index << " k=" << k;
            EXPECT_EQ(display(index), before) << index << " k=" << k;
        }
    }
    // After the loop Step reads 1.0, and sending that back must still select the top entry "16".
    effect.setParameter(32, effect.getParameter(32));
    EXPECT_EQ(display(32), "16");
}

// Hosts that save a session as text keep 6 or more significant digits; the
// value read back lies up to 5e-7 below the saved one (Step 12: 0.733333,
// Note 1/16: 0.285714) and must select the same entry, also when saved again.
TEST_F(Parameters, SelectorsComeBackFromValuesSavedAsText) {
    const std::pair<VstInt32, int> selectors[] = {{32, 15}, {33, 7}};
    // Six, seven and nine significant digits, the precisions a text-saving host may use.
    const char* formats[] = {"%.6g", "%.7g", "%.9g"};
    for (const auto& [index, top] : selectors) {
        for (int k = 0; k <= top; ++k) {
            for (const char* format : formats) {
                effect.setParameter(index, static_cast<float>((k + 0.5) / top));
                const std::string expected = display(index);
                // Three save-and-load cycles, so a value read through the tolerance and saved
                // again does not slip to the entry below.
                for (int save = 0; save < 3; ++save) {
                    char saved[32];
                    std::snprintf(saved, sizeof saved, format, effect.getParameter(index));
                    effect.setParameter(index, std::strtof(saved, nullptr));
                    EXPECT_EQ(display(index), expected)
                        << "parameter " << index << " k=" << k << " saved as " << saved;
                }
                // Whatever the text, the stored form is the entry, so the host value is exactly k
                // / top again, for example 11/15 after reading back 0.733333.
                EXPECT_EQ(effect.getParameter(index), static_cast<float>(k / double(top)));
            }
        }
    }
}

TEST_F(Parameters, NoteAndDeclickUpdateTheGate) {
    // Note entries 0, 3, 6 and 7 give 1, 0.125, 0.166666 and 0.083333 beats; compared exactly, so
    // the gate must hold these literal doubles, not 1/6 or 1/12.
    const std::pair<float, double> notes[] = {
        {0.0f, 1.0}, {0.5f, 0.125}, {0.999f, 0.166666}, {1.0f, 0.083333}};
    for (const auto& [value, beats] : notes) {
        effect.setParameter(33, value);
        EXPECT_EQ(effect.gateSnapshot().stepLength, beats) << value;
    }
    // Declick 0.2 is below one half, so the switch is off and the declick time is 0.
    effect.setParameter(34, 0.2f);
    EXPECT_EQ(effect.gateSnapshot().declickTime, 0.0);
    effect.setParameter(34, 0.5f);
    EXPECT_EQ(effect.gateSnapshot().declickTime, 0.005);
}

TEST_F(Parameters, EditorHearsEveryCallWithTheValueAsReceived) {
    // Includes indices outside the table (38, -1, 1000), NaN and infinity: the editor gets every
    // call, even those that store nothing.
    const ParameterCall sent[] = {{36, 0.3f},  {32, 0.99f}, {16, 0.49f},  {0, 1.5f},
                                  {38, 0.25f}, {-1, 0.75f}, {1000, kNaN}, {33, kInf}};
    for (const auto& call : sent) {
        effect.setParameter(call.index, call.value);
    }
    // One recorded call per setParameter, none dropped or doubled.
    ASSERT_EQ(editor->calls.size(), std::size(sent));
    for (std::size_t i = 0; i < std::size(sent); ++i) {
        EXPECT_EQ(editor->calls[i].index, sent[i].index);
        // Bitwise, so NaN compares too: the host value, never the stored form.
        EXPECT_EQ(std::memcmp(&editor->calls[i].value, &sent[i].value, sizeof(float)), 0)
            << "call " << i;
    }
}

// Step parameters are numbered 1 to 16 in their names; parameters without a unit have a
// single-space label.
TEST_F(Parameters, NamesAndLabels) {
    const struct {
        VstInt32 index;
        const char* name;
        const char* label;
    } cases[] = {
        {0, "Prob1", "%"},    {9, "Prob10", "%"},   {15, "Prob16", "%"}, {16, "Legat1", " "},
        {31, "Legat16", " "}, {32, "Step", " "},    {33, "Note", " "},   {34, "Declick", " "},
        {35, "Duratio", "%"}, {36, "Gateoff", "%"}, {37, "Output", "%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name(c.index), c.name) << c.index;
        EXPECT_EQ(label(c.index), c.label) << c.index;
    }
}

// Name, label and display of every parameter fit the host's 9-byte buffer;
// a null buffer gets nothing.
TEST_F(Parameters, TextsNeverWriteBeyondNineBytes) {
    // 1e30 into Output and -1e30 into Duration give the saturated texts 99999999 and -9999999:
    // eight characters plus the terminator, the widest any display reaches.
    effect.setParameter(37, 1e30f); // the widest display text
    effect.setParameter(35, -1e30f);
    for (VstInt32 index = 0; index < kNumParams; ++index) {
        for (auto get : {&Tarvokin::getParameterName, &Tarvokin::getParameterLabel,
                         &Tarvokin::getParameterDisplay}) {
            TextBuffer buffer;
            (effect.*get)(index, buffer.data());
            // Nine bytes is the limit checked here: eight characters and the terminator.
            EXPECT_LE(buffer.bytesWritten(), 9u) << index;
            EXPECT_GT(buffer.bytesWritten(), 0u) << index;
            // The byte after the text must be a real terminator, not the end of a run into marker
            // bytes.
            EXPECT_EQ(buffer.bytes[buffer.text().size()], '\0') << index;
            (effect.*get)(index, nullptr); // a null buffer is ignored
        }
    }
    EXPECT_EQ(display(37), "99999999");
    EXPECT_EQ(display(35), "-9999999");
}

// Two values are changed first so the snapshot also covers non-default values, including Gateoff's
// complement form.
TEST_F(Parameters, OutOfRangeIndicesStoreNothingAndLeaveBuffersUntouched) {
    effect.setParameter(0, 0.25f);
    effect.setParameter(36, 0.4f);
    std::vector<float> before;
    for (VstInt32 i = 0; i < kNumParams; ++i) {
        before.push_back(effect.getParameter(i));
    }
    // Indices just past each end and at both integer extremes, so wrapping or masking into range
    // would show up as a changed parameter.
    for (VstInt32 index : {38, 39, 1000, INT_MAX, -1, -16, INT_MIN}) {
        effect.setParameter(index, 0.9f);
        EXPECT_EQ(effect.getParameter(index), 0.0f) << index;
        for (auto get : {&Tarvokin::getParameterName, &Tarvokin::getParameterLabel,
                         &Tarvokin::getParameterDisplay}) {
            TextBuffer buffer;
            (effect.*get)(index, buffer.data());
            // An index outside the table writes nothing at all, not even a terminator.
            EXPECT_TRUE(buffer.untouched()) << index;
        }
    }
    for (VstInt32 i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(effect.getParameter(i), before[static_cast<std::size_t>(i)]) << i;
    }
}

// Integer fields clamp: NaN selects the first entry or the off state, infinities go to the nearest
// end, and the display follows the clamped value.
TEST_F(Parameters, IntegerFieldsStayInRangeWhateverTheHostSends) {
    const SetCase cases[] = {
        {32, 2.0f, 1.0f, "16"},  {32, -0.5f, 0.0f, "1"},    {32, kNaN, 0.0f, "1"},
        {32, kInf, 1.0f, "16"},  {33, 1.5f, 1.0f, "1/32T"}, {33, -kInf, 0.0f, "1/4"},
        {33, kNaN, 0.0f, "1/4"}, {16, 7.0f, 1.0f, "1"},     {16, -3.0f, 0.0f, "0"},
        {20, kNaN, 0.0f, "0"},   {34, kInf, 1.0f, "1"},     {34, kNaN, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        effect.setParameter(c.index, c.value);
        EXPECT_EQ(effect.getParameter(c.index), c.expectedGet) << c.index << " <- " << c.value;
        EXPECT_EQ(display(c.index), c.expectedDisplay) << c.index << " <- " << c.value;
    }
    // The gate follows the clamped value too: NaN turns Declick off, giving 0, and sets Note to
    // 1/4, giving one beat.
    effect.setParameter(34, kNaN);
    EXPECT_EQ(effect.gateSnapshot().declickTime, 0.0);
    effect.setParameter(33, kNaN);
    EXPECT_EQ(effect.gateSnapshot().stepLength, 1.0);
}

// Float fields keep values outside 0..1; Gateoff 1.5 is stored as 1 - 1.5 = -0.5, shows "-50", and
// reads back as 1.5.
TEST_F(Parameters, FloatFieldsKeepTheValueAsSent) {
    const SetCase cases[] = {
        {0, 1.5f, 1.5f, "150"},
        {35, -0.25f, -0.25f, "-25"},
        {37, 2.0f, 2.0f, "200"},
        {36, 1.5f, 1.5f, "-50"},
    };
    for (const auto& c : cases) {
        effect.setParameter(c.index, c.value);
        EXPECT_EQ(effect.getParameter(c.index), c.expectedGet) << c.index;
        EXPECT_EQ(display(c.index), c.expectedDisplay) << c.index;
    }
    for (VstInt32 index : {0, 35, 36, 37}) {
        // NaN is stored and returned as NaN, while the display shows "0".
        effect.setParameter(index, kNaN);
        EXPECT_TRUE(std::isnan(effect.getParameter(index))) << index;
        EXPECT_EQ(display(index), "0") << index;
    }
}

// The table says how each parameter is stored; the block's layout says where.
// A float kind must land on a float field and an integer kind on an integer one.
TEST(ParameterTable, EveryKindMatchesTheFieldThatHoldsIt) {
    ParameterBlock block{};
    for (int index = 0; index < kNumParams; ++index) {
        const ParameterGroup* group = parameterGroup(index);
        ASSERT_NE(group, nullptr) << index;
        // storedField points at either a float level or an integer field; for a valid index
        // exactly one pointer is non-null, and its kind must match the table's StoredAs.
        const StoredField field = storedField(block, index);
        const bool isFloat =
            group->stored == StoredAs::Level || group->stored == StoredAs::Complement;
        EXPECT_EQ(field.level != nullptr, isFloat) << index;
        EXPECT_EQ(field.integer != nullptr, !isFloat) << index;
    }
    // Outside the table there is no group, both pointers are null and the host value is 0.
    for (int index : {-1, kNumParams, INT_MIN, INT_MAX}) {
        EXPECT_EQ(parameterGroup(index), nullptr) << index;
        const StoredField field = storedField(block, index);
        EXPECT_EQ(field.level, nullptr) << index;
        EXPECT_EQ(field.integer, nullptr) << index;
        EXPECT_EQ(hostValueOf(block, index), 0.0f) << index;
    }
}

} // namespace
