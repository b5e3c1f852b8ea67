// The core's gate driven directly, as a format drives it: a parameter set, a
// block time and the sample rate, with no plug-in format around it.
#include "core/gate.h"
#include "core/parameter_block.h"
#include "core/parameter_store.h"
#include "core/parameter_table.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct CoreGate {
    ParameterBlock parameters = defaultParameterBlock();
    Gate gate;

    CoreGate() {
        gate.updateStepLength(parameters.noteValue);
        gate.updateDeclick(parameters.declick);
    }

    // A block of a constant 1.0 on both channels; answers the left output.
    std::vector<float> run(const BlockTime* time, double sampleRate, int frames) {
        std::vector<float> left(frames, 1.0f), right(frames, 1.0f);
        float* channels[] = {left.data(), right.data()};
        gate.process(parameters, time, sampleRate, channels, channels, frames);
        return left;
    }
};

// On a thread of its own, so the step generator starts at its first draw.
template <typename Body>
void onFreshThread(Body body) {
    std::thread(body).join();
}

TEST(CoreGate, OpensAndClosesOnTheGridOfItsBlockTime) {
    onFreshThread([] {
        CoreGate core;
        for (int step = 0; step < kNumSteps; ++step) {
            core.parameters.probability[step] = step == 0 ? 1.0f : 0.0f;
        }
        const BlockTime playing{120.0, 0.0, true};
        const std::vector<float> out = core.run(&playing, 44100.0, 6000);
        // Step 0 draws 41 and opens over 220 samples; step 1 (sample 5513)
        // draws 18467 against a probability of 0 and closes over 220 more.
        EXPECT_GT(out[0], 0.0f);
        EXPECT_LT(out[219], 1.0f);
        EXPECT_EQ(out[220], 1.0f);
        EXPECT_EQ(out[5512], 1.0f);
        EXPECT_LT(out[5513], 1.0f);
        EXPECT_GT(out[5732], 0.0f);
        EXPECT_EQ(out[5733], 0.0f);
    });
}

TEST(CoreGate, NoTimeRunsAsAStoppedTransportFromBeatZero) {
    onFreshThread([] {
        CoreGate withoutTime;
        CoreGate stopped;
        const BlockTime stoppedAt{120.0, 37.3, false};
        for (int block = 0; block < 4; ++block) {
            EXPECT_EQ(withoutTime.run(nullptr, 44100.0, 3000),
                      stopped.run(&stoppedAt, 44100.0, 3000))
                << block;
        }
    });
}

TEST(CoreGate, TheAdvanceFollowsTheRateAtOnceTheRampsOnlyWhenSet) {
    CoreGate core;
    core.gate.setRampSampleRate(48000.0);
    EXPECT_EQ(core.gate.snapshot().rampSampleRate, 48000.0);
    for (double unusable : {0.0, -44100.0, 1.0 / 0.0}) {
        core.gate.setRampSampleRate(unusable);
        EXPECT_EQ(core.gate.snapshot().rampSampleRate, 48000.0) << unusable;
    }
    // Half of a 1/16 step at 120 bpm is 6000 samples at 96 kHz (2756 at
    // 44.1 kHz); the close then ramps over 240 samples at the ramps' 48 kHz.
    onFreshThread([&] {
        core.parameters.duration = 0.5f;
        const BlockTime playing{120.0, 0.0, true};
        const std::vector<float> out = core.run(&playing, 96000.0, 6400);
        EXPECT_EQ(out[5999], 1.0f);
        EXPECT_GT(out[6239], 0.0f);
        EXPECT_EQ(out[6241], 0.0f);
    });
}

TEST(CoreGate, StoringTheNoteAndDeclickUpdatesTheGate) {
    CoreGate core;
    ParameterBlock record = defaultParameterBlock();
    EXPECT_TRUE(storeHostValue(kParamNote, 0.0f, core.parameters, &record, core.gate));
    EXPECT_EQ(core.gate.snapshot().stepLength, 1.0);
    EXPECT_EQ(record.noteValue, 0);
    EXPECT_TRUE(storeHostValue(kParamDeclick, 0.0f, core.parameters, nullptr, core.gate));
    EXPECT_EQ(core.gate.snapshot().declickTime, 0.0);
    EXPECT_EQ(record.declick, 1); // no record given: only the current set
    EXPECT_FALSE(storeHostValue(kNumParams, 1.0f, core.parameters, &record, core.gate));
}

} // namespace
