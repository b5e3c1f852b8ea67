// The run writers against GateRun::write, the per-sample output, bit for
// bit: every form they take (a factor of 0, of 1, double products, a ramp's
// gains in closed form), built for wide vectors and without, on input the guard must clean,
// with separate buffers, in place, and with channels sharing buffers.
#include "core/gate_output.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <vector>

namespace {

// 77 = 9 × 8 + 5, so a wide writer runs nine full vectors and then a five-sample tail.
constexpr int kFrames = 77; // vectors of eight and a tail
const float kLargestSubnormal = std::nextafter(FLT_MIN, 0.0f);

struct Buffers {
    std::vector<float> a, b, c, d;
};

// Fills four channels of kFrames from one mt19937 seeded with seed, so equal seeds give equal
// buffers. Samples with i % 5 == 3 take an awkward entry and the rest take uniform noise in [-2,
// 2). The entry index rotates with the seed: for seed 1, sample 3 takes awkward[4] (-1e-40f) and
// sample 8 takes awkward[9] (-0.0f).
Buffers awkwardInput(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-2.0f, 2.0f);
    const float awkward[] = {INFINITY, -INFINITY, NAN,      FLT_TRUE_MIN,
                             -1e-40f,  FLT_MIN,   -FLT_MIN, FLT_MAX,
                             -FLT_MAX, -0.0f,     -NAN,     kLargestSubnormal};
    Buffers buffers;
    for (std::vector<float>* channel : {&buffers.a, &buffers.b, &buffers.c, &buffers.d}) {
        for (int i = 0; i < kFrames; ++i) {
            channel->push_back(i % 5 == 3 ? awkward[(i + seed) % std::size(awkward)]
                                          : noise(random));
        }
    }
    return buffers;
}

// The buffers a host may hand: separate, in place, both channels in one.
enum class Sharing { separate, inPlace, oneInput, oneOutput, crossed };

// Separate, the default, uses four distinct buffers. inPlace repeats a and b in the last two
// slots, and oneInput repeats a in the first two. oneOutput repeats c in the last two, and crossed
// puts b then a there, so each channel writes into the buffer the other slot reads.
GateChannels channels(Buffers& buffers, Sharing sharing) {
    switch (sharing) {
    case Sharing::inPlace:
        return {buffers.a.data(), buffers.b.data(), buffers.a.data(), buffers.b.data()};
    case Sharing::oneInput:
        return {buffers.a.data(), buffers.a.data(), buffers.c.data(), buffers.d.data()};
    case Sharing::oneOutput:
        return {buffers.a.data(), buffers.b.data(), buffers.c.data(), buffers.c.data()};
    case Sharing::crossed:
        return {buffers.a.data(), buffers.b.data(), buffers.b.data(), buffers.a.data()};
    default:
        return {buffers.a.data(), buffers.b.data(), buffers.c.data(), buffers.d.data()};
    }
}

bool sameBits(const Buffers& x, const Buffers& y) {
    auto same = [](const std::vector<float>& p, const std::vector<float>& q) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (std::bit_cast<std::uint32_t>(p[i]) != std::bit_cast<std::uint32_t>(q[i])) {
                return false;
            }
        }
        return true;
    };
    return same(x.a, y.a) && same(x.b, y.b) && same(x.c, y.c) && same(x.d, y.d);
}

using Writer = void (*)(const GateChannels&, int, int, double, double);
using RampWriter = void (*)(const GateChannels&, int, int, const SumStride&, double);

TEST(GateOutput, RunsWriteWhatTheSamplesWriteOneByOne) {
    // Entries such as 0.8f are float-rounded values widened to double. Using 1e-30 for both level
    // and gain makes products far below the smallest float.
    const double levels[] = {0.0, 1.0, 0.8f, 0.6f, 0.123456789, 1e-30};
    const double gains[] = {0.0, 1.0, 0.6f, 0.4, 0.999999, 1e-30};
    const Writer steady[] = {writeSteady, writeSteadyPortable};
    const RampWriter ramps[] = {writeRamp, writeRampPortable};
    for (Sharing sharing : {Sharing::separate, Sharing::inPlace, Sharing::oneInput,
                            Sharing::oneOutput, Sharing::crossed}) {
        for (double level : levels) {
            for (double gain : gains) {
                for (int form = 0; form < 2; ++form) {
                    SCOPED_TRACE(::testing::Message()
                                 << "sharing " << static_cast<int>(sharing) << ", level " << level
                                 << ", gain " << gain << ", form " << form);
                    // The ramp steps by (1 - gain) / 77. Sample i is checked against at(i + 1),
                    // the gain after i + 1 sums; for gain 0, sample 0 uses 1/77.
                    const SumStride ramp{gain, (1.0 - gain) / kFrames, kFrames};
                    // Seeds 1 and 2 place the awkward values differently for the two forms. All
                    // four copies start identical, so each writer's result can be set against its
                    // per-sample counterpart.
                    Buffers expected = awkwardInput(static_cast<std::uint32_t>(form + 1));
                    Buffers steadyOut = expected;
                    Buffers rampOut = expected;
                    Buffers rampExpected = expected;
                    const GateChannels io = channels(expected, sharing);
                    const GateChannels rampIo = channels(rampExpected, sharing);
                    for (int i = 0; i < kFrames; ++i) {
                        // A new GateRun is built for every sample, and the ramp pass reuses it
                        // with only gain replaced.
                        GateRun at{gain, 0.0, gain, 0.0, false, {}};
                        at.write(io, i, level);
                        at.gain = ramp.at(i + 1);
                        at.write(rampIo, i, level);
                    }
                    // Each writer covers frames 0 to kFrames in one call on its own copy, with the
                    // same sharing as the expected run.
                    steady[form](channels(steadyOut, sharing), 0, kFrames, gain, level);
                    ramps[form](channels(rampOut, sharing), 0, kFrames, ramp, level);
                    EXPECT_TRUE(sameBits(steadyOut, expected));
                    EXPECT_TRUE(sameBits(rampOut, rampExpected));
                }
            }
        }
    }
}

} // namespace
