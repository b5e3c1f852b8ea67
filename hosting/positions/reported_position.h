// How a host distorts the song positions it reports: hosts round them to a
// beat grid (Ardour to 1/1920 beat) or derive them from a tempo map and a
// sample count that is off by a few samples. Both host libraries (VST 2.4
// time records, LV2 time:Position events) report positions through this, so
// the same options give the same positions in either format.
#pragma once

#include <cstdint>

namespace hosting {

struct PositionReport {
    // Each reported position moved by a pseudo-random amount of up to
    // +-jitterFrames samples (the same for the same frame and seed), then
    // rounded to the nearest 1/grid quarter note. 0 leaves it exact.
    double jitterFrames = 0.0;
    int grid = 0;
    std::uint32_t seed = 1;
};

// The position a host with this report gives for the exact position
// quarter (in quarter notes) at the song's frame, where the song runs at
// quartersPerMinute and sampleRate. A tempo or rate that gives no finite
// jitter leaves the position unjittered.
double reportedPosition(double quarter, std::int64_t frame, double quartersPerMinute,
                        double sampleRate, const PositionReport& report);

} // namespace hosting
