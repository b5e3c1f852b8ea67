#include "engine/position_stride.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Positions this small or smaller are summed serially: the binade's grid
// would reach the subnormal range.
constexpr double kSmallestStridePosition = 0x1p-960;
constexpr double kLargestStridePosition = 0x1p1000;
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

} // namespace

PositionStride positionStride(double position, double advance, int maxCount) {
    const PositionStride none{position, 0.0, 0};
    if (!(position >= kSmallestStridePosition && position < kLargestStridePosition) ||
        maxCount <= 0) {
        return none;
    }
    const double top = binadeTop(position);
    // Everything below in units of the binade's spacing, top / 2^53: scaling
    // by powers of two is exact.
    const double toUnits = reciprocalOfPowerOfTwo(top) * 0x1p53;
    const double units = advance * toUnits;
    if (!(units >= 0.0 && units < 0x1p51)) {
        return none; // no advance, or one this large, that leaves the binade at once
    }
    const auto whole = static_cast<std::uint64_t>(units); // the floor: units >= 0
    const double fraction = units - static_cast<double>(whole);
    if (fraction == 0.5) {
        return none; // a tie: rounds to the even neighbour, which alternates
    }
    const std::uint64_t stepUnits = fraction < 0.5 ? whole : whole + 1;
    if (stepUnits == 0) {
        return {position, 0.0, std::min(maxCount, kLongestStride)}; // every sum rounds back
    }
    const double step = static_cast<double>(stepUnits) * (top * 0x1p-53);
    // From a position of the binade, a sum lands on position + step exactly
    // as long as that is at most the binade's top: so for as many steps as
    // fit, counted in whole units, into the room left below the top.
    const auto roomUnits = static_cast<std::uint64_t>((top - position) * toUnits);
    const int longest = std::min(maxCount, kLongestStride);
    const auto wanted = static_cast<std::uint64_t>(longest); // wanted * stepUnits < 2^63
    const int count =
        wanted * stepUnits <= roomUnits ? longest : static_cast<int>(roomUnits / stepUnits);
    return {position, step, count};
}
