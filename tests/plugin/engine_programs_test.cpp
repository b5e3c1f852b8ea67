// The program bank: defaults, switching, recall, names, and the 38 values a
// program load pushes through setParameter.
#include "tests/plugin/engine_test_support.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The helpers capture all 38 host values or display texts so whole programs can be compared at
// once.
class Programs : public testing::Test, protected EffectWithEditor {
protected:
    std::vector<float> values() {
        std::vector<float> all;
        for (VstInt32 i = 0; i < kNumParams; ++i) {
            all.push_back(effect.getParameter(i));
        }
        return all;
    }
    std::vector<std::string> displays() {
        std::vector<std::string> all;
        for (VstInt32 i = 0; i < kNumParams; ++i) {
            all.push_back(display(i));
        }
        return all;
    }
    void rename(const char* text) {
        // setProgramName takes a non-const char*, so the literal is copied into a writable string
        // first.
        std::string copy(text); // the host hands a mutable buffer
        effect.setProgramName(copy.data());
    }
};

// Default program: Prob is 100 on even steps and 0 on odd ones, every Legato is 0, then Step 8,
// Note 1/16, Declick on, Duration 100, Gateoff 0 (host value 1.0, stored as its complement) and
// Output 100.
TEST_F(Programs, DefaultProgramAsTheHostSeesIt) {
    std::vector<std::string> expected;
    for (int step = 0; step < kNumSteps; ++step) {
        expected.push_back(step % 2 == 0 ? "100" : "0");
    }
    for (int step = 0; step < kNumSteps; ++step) {
        expected.push_back("0");
    }
    for (const char* text : {"8", "1/16", "1", "100", "0", "100"}) {
        expected.push_back(text);
    }
    EXPECT_EQ(displays(), expected);
    EXPECT_EQ(effect.getParameter(0), 1.0f);
    EXPECT_EQ(effect.getParameter(1), 0.0f);
    EXPECT_EQ(effect.getParameter(36), 1.0f);
    EXPECT_EQ(effect.getProgram(), 0);
    EXPECT_EQ(programName(), "Init 1");
}

TEST_F(Programs, AllEightStartIdenticalAndNumberTheirDefaultName) {
    const std::vector<float> first = values();
    const std::vector<std::string> firstTexts = displays();
    for (VstInt32 k = 0; k < kNumPrograms; ++k) {
        effect.setProgram(k);
        EXPECT_EQ(effect.getProgram(), k);
        EXPECT_EQ(values(), first) << k;
        EXPECT_EQ(displays(), firstTexts) << k;
        // The default name is "Init " plus the one-based program number.
        EXPECT_EQ(programName(), "Init " + std::to_string(k + 1));
    }
}

// Values belong to each program: edits on program 2 do not reach program 5, and switching back
// also restores the gate step length, 0.166666 for 1/16T against 0.25 for 1/16.
TEST_F(Programs, ChangesAreRecalledPerProgram) {
    effect.setProgram(2);
    effect.setParameter(0, 0.3f);
    effect.setParameter(33, 0.999f);
    effect.setParameter(36, 0.3f);
    effect.setProgram(5);
    EXPECT_EQ(effect.getParameter(0), 1.0f); // program 5 keeps its default
    EXPECT_EQ(display(33), "1/16");
    effect.setParameter(0, 0.8f);

    effect.setProgram(2);
    EXPECT_EQ(effect.getParameter(0), 0.3f);
    EXPECT_EQ(display(33), "1/16T");
    EXPECT_EQ(effect.gateSnapshot().stepLength, 0.166666);
    EXPECT_EQ(display(36), "69");
    // Gateoff comes back through the complement again, so within 2^-25 rather than exactly.
    EXPECT_NEAR(effect.getParameter(36), 0.3f, std::ldexp(1.0, -25));

    effect.setProgram(5);
    EXPECT_EQ(effect.getParameter(0), 0.8f);
    EXPECT_EQ(effect.gateSnapshot().stepLength, 0.25);
}

// Loading the current program keeps every display text and every host value within 2^-25, the
// Gateoff complement being the only inexact step; Declick set off stays off.
TEST_F(Programs, ReloadingTheCurrentProgramKeepsEveryValue) {
    const std::pair<VstInt32, float> changes[] = {{3, 0.57f}, {17, 1.0f},  {32, 0.99f}, {33, 0.5f},
                                                  {34, 0.0f}, {35, 0.33f}, {36, 0.9f},  {37, 0.7f}};
    for (const auto& [index, value] : changes) {
        effect.setParameter(index, value);
    }
    const std::vector<float> before = values();
    const std::vector<std::string> beforeTexts = displays();
    effect.setProgram(0);
    EXPECT_EQ(displays(), beforeTexts);
    for (VstInt32 i = 0; i < kNumParams; ++i) {
        EXPECT_NEAR(effect.getParameter(i), before[static_cast<std::size_t>(i)],
                    std::ldexp(1.0, -25))
            << i;
    }
    EXPECT_EQ(effect.gateSnapshot().declickTime, 0.0);
}

TEST_F(Programs, LoadTellsTheEditorAll38ValuesInOrder) {
    effect.setParameter(33, 0.5f);
    effect.setParameter(36, 0.25f);
    editor->calls.clear();
    // The load happens even for the current program; clearing the calls first leaves only those
    // the load made.
    effect.setProgram(0); // already current: loaded all the same

    // Expected order: Prob and Legato of each step in pairs (0, 16, 1, 17, ...), then 32 to 37, 38
    // calls in all.
    std::vector<VstInt32> expectedOrder;
    for (VstInt32 step = 0; step < kNumSteps; ++step) {
        expectedOrder.push_back(step);
        expectedOrder.push_back(16 + step);
    }
    for (VstInt32 index = 32; index < kNumParams; ++index) {
        expectedOrder.push_back(index);
    }
    ASSERT_EQ(editor->calls.size(), expectedOrder.size());
    for (std::size_t i = 0; i < expectedOrder.size(); ++i) {
        EXPECT_EQ(editor->calls[i].index, expectedOrder[i]) << i;
        // The value pushed is the host value the program now reports.
        EXPECT_EQ(editor->calls[i].value, effect.getParameter(expectedOrder[i])) << i;
    }
}

// Program numbers outside 0..7 change nothing and send no calls to the editor.
TEST_F(Programs, NumbersOutsideTheBankAreIgnored) {
    effect.setProgram(3);
    effect.setParameter(37, 0.6f);
    editor->calls.clear();
    for (VstInt32 program : {8, -1, INT_MAX, INT_MIN}) {
        effect.setProgram(program);
    }
    EXPECT_EQ(effect.getProgram(), 3);
    EXPECT_EQ(effect.getParameter(37), 0.6f);
    EXPECT_TRUE(editor->calls.empty());
}

// Only the exact text "Init" gives the numbered default, program 3 reporting "Init 4"; any other
// text, including "Init 4" set on program 0, a lowercase or trailing-space variant, or an empty
// name, is kept as given, and text past 24 characters is cut to 24.
TEST_F(Programs, NameRules) {
    const struct {
        VstInt32 program;
        const char* set;
        const char* reported;
    } cases[] = {
        {3, "Init", "Init 4"},
        {0, "Init 4", "Init 4"},
        {0, "init", "init"},
        {0, "Init ", "Init "},
        {0, "", ""},
        {6, "Pads", "Pads"},
        {1, "123456789012345678901234", "123456789012345678901234"},
        {1, "123456789012345678901234567890", "123456789012345678901234"},
    };
    for (const auto& c : cases) {
        effect.setProgram(c.program);
        rename(c.set);
        TextBuffer buffer;
        effect.getProgramName(buffer.data());
        EXPECT_EQ(buffer.text(), c.reported) << c.set;
        // 24 characters plus the terminator: at most 25 bytes.
        EXPECT_LE(buffer.bytesWritten(), 25u) << c.set; // terminator at 24 at most
    }
    // Names belong to their program.
    effect.setProgram(2);
    // Program 2 was never renamed and keeps its default; program 6 keeps "Pads" after others were
    // renamed.
    EXPECT_EQ(programName(), "Init 3");
    effect.setProgram(6);
    EXPECT_EQ(programName(), "Pads");
}

// A null buffer for either setProgramName or getProgramName is ignored, so the earlier name stays.
TEST_F(Programs, NullNamesAreIgnored) {
    rename("Bass");
    effect.setProgramName(nullptr);
    effect.getProgramName(nullptr);
    EXPECT_EQ(programName(), "Bass");
}

} // namespace
