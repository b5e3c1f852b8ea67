#include "core/position_stride.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Values this small or smaller are summed serially: the binade's grid would
// reach the subnormal range.
constexpr double kSmallestStrideValue = 0x1p-960;
constexpr double kLargestStrideValue = 0x1p1000;
// Stretches are at most this long, so counting whole units cannot overflow.
constexpr int kLongestStride = 4096;

// The power of two 2^e at the top of the binade [2^(e-1), 2^e) of a positive
// normal double.
double binadeTop(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value) & 0x7FF0000000000000u;
    return std::bit_cast<double>(bits + 0x0010000000000000u);
}

double reciprocalOfPowerOfTwo(double power) {
    const auto bits = std::bit_cast<std::uint64_t>(power);
    return std::bit_cast<double>(0x7FE0000000000000u - bits);
}

// The stretch of sums value + increment, value + 2 * increment ... that stay
// within value's binade.
SumStride binadeStride(double value, double increment, int maxCount) {
    const SumStride none{value, 0.0, 0};
    if (!(value >= kSmallestStrideValue && value < kLargestStrideValue) || maxCount <= 0) {
        return none;
    }
    const double top = binadeTop(value);
    // Everything below in units of the binade's spacing, top / 2^53: scaling
    // by powers of two is exact.
    const double toUnits = reciprocalOfPowerOfTwo(top) * 0x1p53;
    const double units = std::fabs(increment) * toUnits;
    if (!(units < 0x1p51)) {
        return none; // an increment this large (or NaN) leaves the binade at once
    }
    const auto whole = static_cast<std::uint64_t>(units); // the floor: units >= 0
    const double fraction = units - static_cast<double>(whole);
    if (fraction == 0.5) {
        return none; // a tie: rounds to the even neighbour, which alternates
    }
    const std::uint64_t stepUnits = fraction < 0.5 ? whole : whole + 1;
    const bool falling = increment < 0.0;
    const double bottom = top * 0.5;
    if (falling && value == bottom) {
        return none; // the next sum leaves the binade
    }
    // Room, in whole units, for the sums. Rising, a sum may land on the top
    // exactly: the exact sum lies within half a unit of it, and above the top
    // the grid is coarser, so it rounds to the top. Falling, a sum must stay
    // above the bottom: below it the grid is finer, so an exact sum just
    // below the bottom need not round to it.
    const auto roomUnits = falling ? static_cast<std::uint64_t>((value - bottom) * toUnits) - 1
                                   : static_cast<std::uint64_t>((top - value) * toUnits);
    const int longest = std::min(maxCount, kLongestStride);
    if (stepUnits == 0) {
        return {value, 0.0, longest}; // every sum rounds back
    }
    const double step = static_cast<double>(stepUnits) * (top * 0x1p-53);
    const auto wanted = static_cast<std::uint64_t>(longest); // wanted * stepUnits < 2^63
    const int count =
        wanted * stepUnits <= roomUnits ? longest : static_cast<int>(roomUnits / stepUnits);
    return {value, falling ? -step : step, count};
}

} // namespace

SumStride positionStride(double position, double advance, int maxCount) {
    if (!(advance >= 0.0)) {
        return {position, 0.0, 0};
    }
    return binadeStride(position, advance, maxCount);
}

SumStride rampStride(double gain, double increment, double target, int maxCount) {
    SumStride stride = binadeStride(gain, increment, maxCount);
    if (stride.count == 0 || increment == 0.0) {
        return {gain, 0.0, 0};
    }
    // Ends the ramp: a sum that reaches or passes the target.
    auto ends = [&](int j) {
        const double sum = stride.at(j);
        return increment > 0.0 ? sum >= target : sum <= target;
    };
    if (ends(0)) {
        return {gain, 0.0, 0};
    }
    if (stride.step == 0.0 || !ends(stride.count)) {
        return stride; // every sum of the stretch rounds back or falls short of the target
    }
    // The last sum short of the target: estimated, then settled on the exact
    // sums on either side (the estimate is off by a rounding at most).
    const double estimate = std::floor((target - gain) / stride.step);
    int last = estimate >= 0.0 && estimate < static_cast<double>(stride.count)
                   ? static_cast<int>(estimate)
                   : 0;
    while (last > 0 && ends(last)) {
        --last;
    }
    while (!ends(last + 1)) {
        ++last;
    }
    stride.count = last;
    return stride;
}
