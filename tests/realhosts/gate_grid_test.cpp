// The grid judgement on made-up renders: a gate on the grid with its 5 ms
// ramps passes, and every way a host's render can go wrong fails with its
// own reason.
#include "tests/realhosts/gate_grid.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using realhosts::GridDescription;
using realhosts::judgeGrid;

constexpr int kRate = 48000;
constexpr double kStep = 0.125; // a 1/16 note at 120 BPM

struct Render {
    double seconds = 4.0;
    double shift = 0.0;      // the gate's grid later than song position 0 by this
    double closedGain = 0.0; // what a closed step lets through
    double ramp = 0.005;     // declick after every step start
    int leakingStep = -1;    // this closed step lets the whole signal through
    int missingStep = -1;    // this open step stays closed
    double level = 0.5;
};

// A sine gated by 10101010 on the 1/16 grid, each change ramped over `ramp`
// from its step's start, as the plug-in does.
std::vector<float> gatedSine(const Render& render, double frequency) {
    std::vector<float> samples(static_cast<std::size_t>(render.seconds * kRate));
    auto target = [&](long step) {
        if (step < 0 || step == render.missingStep) {
            return step < 0 ? 1.0 : render.closedGain;
        }
        return step % 2 == 0 || step == render.leakingStep ? 1.0 : render.closedGain;
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double time = static_cast<double>(i) / kRate - render.shift;
        const long step = static_cast<long>(std::floor(time / kStep));
        const double into = time - step * kStep;
        const double before = target(step - 1);
        const double after = target(step);
        const double gain =
            into >= render.ramp ? after : before + (after - before) * into / render.ramp;
        samples[i] = static_cast<float>(render.level * gain *
                                        std::sin(2 * std::numbers::pi * frequency * i / kRate));
    }
    return samples;
}

std::vector<std::vector<float>> stereo(const Render& render) {
    return {gatedSine(render, 220), gatedSine(render, 330)};
}

GridDescription defaultGrid() {
    GridDescription grid;
    grid.pattern = realhosts::parsePattern("10101010");
    return grid;
}

TEST(GateGrid, AGateOnTheGridPasses) {
    for (const double shift : {0.0, 0.0005, -0.0005}) {
        const auto verdict = judgeGrid(stereo({.shift = shift}), kRate, defaultGrid());
        EXPECT_TRUE(verdict.onGrid) << shift << ": " << verdict.summary;
        EXPECT_NE(verdict.summary.find("on the grid: 32 steps"), std::string::npos)
            << verdict.summary;
    }
}

struct Failure {
    const char* name;
    Render render;
    const char* reason;
};

TEST(GateGrid, RendersOffTheGridFailWithTheirReason) {
    const Failure failures[] = {
        {"the dry signal", {.closedGain = 1.0}, "not gated: every closed step sounds"},
        {"a closed gate that lets -30 dB through", {.closedGain = 0.03}, "off the grid"},
        {"silence", {.level = 0.0}, "silent"},
        {"a very quiet render", {.level = 0.0005}, "silent"},
        {"shifted by half a step", {.shift = kStep / 2}, "not gated"},
        {"shifted by a whole step", {.shift = kStep}, "off the grid"},
        {"shifted by 12 ms", {.shift = 0.012}, "off the grid"},
        {"ahead by 12 ms", {.shift = -0.012}, "off the grid"},
        {"one closed step sounding", {.leakingStep = 5}, "step 5 (channel 0) should be closed"},
        {"one open step missing", {.missingStep = 10}, "step 10 (channel 0) should be open"},
        {"shorter than a pattern", {.seconds = 0.9}, "too short"},
    };
    for (const Failure& failure : failures) {
        const auto verdict = judgeGrid(stereo(failure.render), kRate, defaultGrid());
        EXPECT_FALSE(verdict.onGrid) << failure.name;
        EXPECT_NE(verdict.summary.find(failure.reason), std::string::npos)
            << failure.name << ": " << verdict.summary;
    }
}

TEST(GateGrid, OnlyTheOneChannelThatFailsIsNamed) {
    auto channels = stereo({});
    channels[1] = gatedSine({.closedGain = 1.0}, 330);
    const auto verdict = judgeGrid(channels, kRate, defaultGrid());
    ASSERT_FALSE(verdict.onGrid);
    ASSERT_FALSE(verdict.faults.empty());
    for (const auto& fault : verdict.faults) {
        EXPECT_EQ(fault.channel, 1);
        EXPECT_FALSE(fault.expectedOpen);
    }
}

TEST(GateGrid, AHostsLatencyIsAllowedOnlyWhereItIsGiven) {
    const Render late{.shift = 0.020};
    GridDescription grid = defaultGrid();
    EXPECT_FALSE(judgeGrid(stereo(late), kRate, grid).onGrid);
    grid.offsetFrames = 960; // 20 ms
    const auto verdict = judgeGrid(stereo(late), kRate, grid);
    EXPECT_TRUE(verdict.onGrid) << verdict.summary;
}

TEST(GateGrid, TheJudgedSpanLeavesOutWhatTheHostAdds) {
    // A render that goes on in silence after the input ended: judged up to
    // the input's end it is on the grid, over the whole file it is not.
    auto channels = stereo({});
    for (auto& channel : channels) {
        channel.resize(channel.size() + kRate, 0.0f);
    }
    GridDescription grid = defaultGrid();
    EXPECT_FALSE(judgeGrid(channels, kRate, grid).onGrid);
    grid.untilSeconds = 4.0;
    EXPECT_TRUE(judgeGrid(channels, kRate, grid).onGrid);
    grid.fromSeconds = 3.5;
    EXPECT_NE(judgeGrid(channels, kRate, grid).summary.find("too short"), std::string::npos);
}

TEST(GateGrid, ThePatternDecidesWhichStepsMustSound) {
    GridDescription grid = defaultGrid();
    grid.pattern = realhosts::parsePattern("01010101");
    EXPECT_FALSE(judgeGrid(stereo({}), kRate, grid).onGrid);
    grid.pattern = realhosts::parsePattern("1010");
    EXPECT_TRUE(judgeGrid(stereo({}), kRate, grid).onGrid);
    grid.pattern = realhosts::parsePattern("00000000");
    EXPECT_NE(judgeGrid(stereo({}), kRate, grid).summary.find("opens no step"), std::string::npos);
}

TEST(GateGrid, NoteValuesAndPatternsAreRead) {
    EXPECT_DOUBLE_EQ(realhosts::noteValueBeats("1/16"), 0.25);
    EXPECT_DOUBLE_EQ(realhosts::noteValueBeats("1/8T"), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(realhosts::noteValueBeats("1/4D"), 1.5);
    for (const char* bad : {"", "1/", "1/0", "2/16", "1/16x", "1/-4", "1/1234"}) {
        EXPECT_EQ(realhosts::noteValueBeats(bad), 0.0) << bad;
    }
    EXPECT_EQ(realhosts::parsePattern("101"), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(realhosts::parsePattern("10x1").empty());
    EXPECT_TRUE(realhosts::parsePattern("").empty());
}

} // namespace
