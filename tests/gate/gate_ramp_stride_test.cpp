// A ramp's gains in closed form against the serial sums they replace, bit for
// bit: every sum a stretch covers, that none of them ends the ramp, and that
// the sum after the last one still matches. Whole ramps are walked from start
// to end as the gate walks them (a stretch, or one serial sum where none is
// shown), rising and falling, across powers of two of the gain, with
// increments near half a spacing of the gain, and with targets on, between and
// beyond the sums.
#include "core/position_stride.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

// The running ramp as the per-sample loop sums it.
struct SerialRamp {
    double gain;
    double increment;
    double target;

    bool running() const { return increment != 0.0; }
    void sum() {
        gain += increment;
        if ((increment > 0.0 && gain >= target) || (increment < 0.0 && gain <= target)) {
            gain = target;
            increment = 0.0;
        }
    }
};

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// One stretch from the ramp's current gain against the serial sums; moves the
// ramp past the stretch.
::testing::AssertionResult stretchMatches(SerialRamp& serial, int maxCount, int& covered) {
    const SumStride stride = rampStride(serial.gain, serial.increment, serial.target, maxCount);
    covered = stride.count;
    if (stride.count < 0 || stride.count > std::min(maxCount, 4096)) {
        return ::testing::AssertionFailure() << "count " << stride.count;
    }
    for (int j = 1; j <= stride.count; ++j) {
        const double before = serial.gain;
        serial.sum();
        if (!serial.running() || !sameBits(stride.at(j), serial.gain)) {
            return ::testing::AssertionFailure()
                   << "sum " << j << " of " << stride.count << " from " << before << " by "
                   << serial.increment << " to " << serial.target << ": " << stride.at(j)
                   << ", serially " << serial.gain << (serial.running() ? "" : " (ended)");
        }
    }
    return ::testing::AssertionSuccess();
}

struct Walk {
    int stretches = 0;
    int serialSums = 0;
};

// A ramp from gain by increment to target, in stretches of at most maxCount
// sums, to its end or for the first sumLimit sums.
::testing::AssertionResult walkMatches(double gain, double increment, double target, int maxCount,
                                       Walk* walk = nullptr, int sumLimit = 0) {
    SerialRamp serial{gain, increment, target};
    Walk counted;
    int sums = 0;
    for (int guard = 0; serial.running() && guard < 1'000'000; ++guard) {
        if (sumLimit > 0 && sums >= sumLimit) {
            return ::testing::AssertionSuccess();
        }
        int covered = 0;
        const auto result = stretchMatches(serial, maxCount, covered);
        if (!result) {
            return result;
        }
        if (covered == 0) {
            serial.sum(); // where the gate sums one by one
            ++counted.serialSums;
        } else {
            ++counted.stretches;
        }
        sums += std::max(covered, 1);
    }
    if (walk != nullptr) {
        *walk = counted;
    }
    return serial.running() ? ::testing::AssertionFailure() << "ramp never ended"
                            : ::testing::AssertionSuccess();
}

double spacingAt(double value) {
    int exponent = 0;
    std::frexp(value, &exponent); // value in [2^(exponent-1), 2^exponent)
    return std::ldexp(1.0, exponent - 53);
}

// The gate's own ramps: declick over 5 ms between the levels a step can
// take, from gains a ramp may have reached. Every one is covered by a few
// stretches: one per power of two the gain passes, and serial sums only at
// those and at the end.
TEST(RampStride, DeclickRampsMatchTheSerialSumsInFewStretches) {
    struct Case {
        double from;
        double to;
    };
    const Case cases[] = {
        {0.0, 1.0},  {1.0, 0.0},         {1.0, 0.6f},   {0.6f, 1.0}, {0.0, 0.6f},
        {0.4f, 0.7}, {0.999, 0.25},      {0.26, 0.24},  {0.5, 0.0},  {0.125, 1.0},
        {1e-9, 1.0}, {0.3, 0.3 + 1e-12}, {1.0, 0.9999}, {0.25, 0.5}, {0.75, 0.5},
    };
    for (const Case& ramp : cases) {
        for (double rate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
            const double increment = (ramp.to - ramp.from) / (rate * 0.005);
            Walk walk;
            SCOPED_TRACE(::testing::Message() << ramp.from << " to " << ramp.to << " at " << rate);
            EXPECT_TRUE(walkMatches(ramp.from, increment, ramp.to, 4096, &walk));
            EXPECT_LE(walk.serialSums, 45); // 0 to 1e-9 passes 30 powers of two
            EXPECT_LE(walk.stretches, 45);
        }
    }
}

// Gains at and next to powers of two, where the spacing of doubles changes:
// a rising sum may land on the power, a falling one must stop above it, and
// one that starts on it leaves the binade at once.
TEST(RampStride, PowersOfTwoOfTheGain) {
    for (double power : {0.5, 0.25, 1.0, 0x1p-10}) {
        const double below = spacingAt(power / 2.0);
        const double above = spacingAt(power);
        for (int offset : {0, 1, 2, 3, 7}) {
            for (double units : {1.0, 2.0, 3.0, 1.25, 1.4, 2.3, 0.75, 4.49, 7.0}) {
                SCOPED_TRACE(::testing::Message()
                             << power << " offset " << offset << " units " << units);
                // Rising toward the power from below, by whole and fractional
                // spacings of the lower binade; falling onto it from above,
                // by spacings of the upper binade and of the lower one. The
                // first 300 sums, which pass the power.
                const double rise = units * below;
                EXPECT_TRUE(walkMatches(power - offset * below, rise, power * 1.5, 16, {}, 300));
                for (double fall : {units * above, units * below}) {
                    EXPECT_TRUE(
                        walkMatches(power + offset * above, -fall, power / 3.0, 16, {}, 300));
                }
            }
        }
        EXPECT_EQ(rampStride(power, -spacingAt(power), 0.0, 64).count, 0);
        EXPECT_GT(rampStride(power, spacingAt(power), 1e9, 64).count, 0);
    }
}

// Increments near half a spacing of the gain: below it every sum rounds back
// (a ramp that never moves, as serially), at it the sum rounds to the even
// neighbour and alternates (no closed form), above it each sum adds one
// spacing.
TEST(RampStride, IncrementsNearHalfASpacing) {
    const double spacing = spacingAt(0.7);
    const double increments[] = {0.5 * spacing,
                                 1.5 * spacing,
                                 0.5 * spacing * (1.0 - 0x1p-40),
                                 0.5 * spacing * (1.0 + 0x1p-40),
                                 0.25 * spacing,
                                 2.5 * spacing};
    for (double gain : {0.7, 0.7 + spacing, 0.6 + 3.0 * spacing}) {
        for (double increment : increments) {
            for (double sign : {1.0, -1.0}) {
                SCOPED_TRACE(::testing::Message() << gain << " by " << sign * increment);
                const double target = sign > 0.0 ? 0.9 : 0.1;
                SerialRamp serial{gain, sign * increment, target};
                int covered = 0;
                EXPECT_TRUE(stretchMatches(serial, 500, covered));
                const bool tie = increment == 0.5 * spacing || increment == 1.5 * spacing ||
                                 increment == 2.5 * spacing;
                EXPECT_EQ(covered == 0, tie);
            }
        }
    }
}

// Targets on a sum (reaching it ends the ramp, so the stretch stops short of
// it), just either side of one, and beyond the stretch.
TEST(RampStride, StretchesStopBeforeTheSumThatEndsTheRamp) {
    const double gain = 0.6;
    const double increment = 1.0 / 220.5;
    const SumStride whole = rampStride(gain, increment, 2.0, 4096);
    ASSERT_GT(whole.count, 50);
    for (int j : {1, 2, 17, 50}) {
        const double on = whole.at(j);
        for (double target : {on, std::nextafter(on, 0.0), std::nextafter(on, 2.0)}) {
            SCOPED_TRACE(::testing::Message() << "sum " << j << ", target " << target);
            SerialRamp serial{gain, increment, target};
            int covered = 0;
            EXPECT_TRUE(stretchMatches(serial, 4096, covered));
            EXPECT_EQ(covered, target <= on ? j - 1 : j);
            EXPECT_TRUE(walkMatches(gain, increment, target, 4096));
            EXPECT_TRUE(walkMatches(on, -increment, gain + (on - target), 4096));
        }
    }
}

TEST(RampStride, RandomRampsMatchTheSerialSums) {
    std::mt19937 random(1414);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 3000; ++trial) {
        const double from = unit(random) < 0.2 ? std::ldexp(1.0, -(trial % 12)) : unit(random);
        const double to = unit(random) < 0.3 ? std::round(unit(random)) : unit(random);
        const double samples = unit(random) < 0.5 ? 220.5 : 1.0 + unit(random) * 2000.0;
        const int maxCount = 1 + static_cast<int>(unit(random) * 8192.0);
        if (from == to) {
            continue;
        }
        ASSERT_TRUE(walkMatches(from, (to - from) / samples, to, maxCount))
            << from << " to " << to << " over " << samples;
    }
}

TEST(RampStride, NoClosedFormWhereNoneIsShown) {
    const double increment = 1.0 / 220.5;
    EXPECT_EQ(rampStride(0.0, increment, 1.0, 512).count, 0);  // no binade
    EXPECT_EQ(rampStride(-0.5, increment, 1.0, 512).count, 0); // below 0
    EXPECT_EQ(rampStride(0.5, NAN, 1.0, 512).count, 0);
    EXPECT_EQ(rampStride(0.5, 0.0, 1.0, 512).count, 0); // no ramp runs
    EXPECT_EQ(rampStride(0.5, 0.4, 1.0, 512).count, 0); // leaves the binade at once
    EXPECT_EQ(rampStride(0.5, increment, 1.0, 0).count, 0);
    EXPECT_EQ(rampStride(0.5, increment, 0.5, 512).count, 0);   // already at the target
    EXPECT_EQ(rampStride(0.6, increment, 0.601, 512).count, 0); // the next sum ends it
}

} // namespace
