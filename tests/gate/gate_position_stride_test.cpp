// Positions in closed form against the serial sums they replace, bit for
// bit, over every sample of the stretch and the position after it: ordinary
// songs, positions just below powers of two (where the rounding of the sums
// changes), advances that round to ties, and what has no closed form.
#include "core/position_stride.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

::testing::AssertionResult matchesSerialSums(double position, double advance, int maxCount) {
    const SumStride stride = positionStride(position, advance, maxCount);
    if (stride.count < 0 || stride.count > maxCount) {
        return ::testing::AssertionFailure() << "count " << stride.count;
    }
    double serial = position;
    for (int j = 0; j <= stride.count; ++j) {
        if (std::bit_cast<std::uint64_t>(stride.at(j)) != std::bit_cast<std::uint64_t>(serial)) {
            return ::testing::AssertionFailure()
                   << "sample " << j << " of " << stride.count << " from " << position << " by "
                   << advance << ": " << stride.at(j) << ", serially " << serial;
        }
        serial += advance;
    }
    return ::testing::AssertionSuccess();
}

double advanceOf(double tempo, double sampleRate) {
    return 1.0 / ((60.0 / tempo) * sampleRate);
}

TEST(PositionStride, EqualsTheSerialSumsEverywhereItReaches) {
    std::mt19937 random(14);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double rates[] = {22050, 44100, 48000, 96000, 192000};
    for (int trial = 0; trial < 6000; ++trial) {
        const double tempo = 20.0 + 280.0 * unit(random);
        const double advance = advanceOf(tempo, rates[trial % 5]);
        const int power = static_cast<int>(unit(random) * 40.0) - 8; // 2^-8 .. 2^31
        // Just below a power of two, so that most stretches end at it.
        const double position =
            std::ldexp(1.0, power) - std::floor(unit(random) * 9000.0) * advance;
        ASSERT_TRUE(matchesSerialSums(position, advance, 8192));
        ASSERT_TRUE(matchesSerialSums(unit(random) * 4294967296.0, advance, 8192));
    }
}

// Where no power of two lies ahead within the block, the whole block is one
// stretch: the closed form is not bought by giving up.
TEST(PositionStride, CoversWholeBlocksAwayFromPowersOfTwo) {
    const double advance = advanceOf(120.0, 44100.0);
    for (double position : {100.3, 3.0, 1000.0, 5000.5, 3000000.25, 4294967000.0}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(positionStride(position, advance, 4096).count, 4096);
        EXPECT_EQ(positionStride(position, advance, 8192).count, 4096); // the longest stretch
        EXPECT_TRUE(matchesSerialSums(position, advance, 4096));
    }
}

// An advance that is an odd number of half spacings rounds each sum to the
// even neighbour: the step alternates, so no closed form is claimed there.
TEST(PositionStride, TiesAndPositionsWithoutAGridAreLeftToTheSerialSums) {
    const double spacing = std::ldexp(1.0, 3 - 52); // doubles in [8, 16)
    for (double position : {8.0, 8.0 + spacing, 9.5, 9.5 + spacing}) {
        for (double halves : {1.0, 3.0, 1001.0}) {
            SCOPED_TRACE(::testing::Message() << position << " + " << halves << " half spacings");
            EXPECT_TRUE(matchesSerialSums(position, halves * spacing / 2.0, 512));
            EXPECT_EQ(positionStride(position, halves * spacing / 2.0, 512).count, 0);
        }
    }
    const double advance = advanceOf(120.0, 44100.0);
    for (double position : {0.0, -0.0, -1.0, 1e-300, double{NAN}, double{INFINITY}, 1e305}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(positionStride(position, advance, 512).count, 0);
    }
    EXPECT_EQ(positionStride(1.0, NAN, 512).count, 0);
    EXPECT_EQ(positionStride(1.0, -advance, 512).count, 0);
    EXPECT_EQ(positionStride(1.0, 0.75, 512).count, 0); // leaves [1, 2) at once
    EXPECT_EQ(positionStride(1.0, advance, 0).count, 0);
}

} // namespace
