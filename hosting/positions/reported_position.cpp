#include "hosting/positions/reported_position.h"

#include <cmath>

namespace hosting {
namespace {

// A number in -1..1 that depends only on the frame and the seed (a 64-bit
// mix), so a jittered song plays the same every time.
double jitterFraction(std::int64_t frame, std::uint32_t seed) {
    std::uint64_t x = static_cast<std::uint64_t>(frame) * 0x9E3779B97F4A7C15ull + seed;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

} // namespace

double reportedPosition(double quarter, std::int64_t frame, double quartersPerMinute,
                        double sampleRate, const PositionReport& report) {
    if (report.jitterFrames > 0.0) {
        const double frames = report.jitterFrames * jitterFraction(frame, report.seed);
        const double jittered = quarter + frames * quartersPerMinute / (60.0 * sampleRate);
        if (std::isfinite(jittered)) {
            quarter = jittered;
        }
    }
    if (report.grid > 0) {
        quarter = std::nearbyint(quarter * report.grid) / report.grid;
    }
    return quarter;
}

} // namespace hosting
