// Serial sums in closed form: the gate's position (each sample adds the
// advance) and the gain of a running ramp (each sample adds the increment).
// Each sum is rounded. While the value stays within one binade (one
// power-of-two range), every sum rounds to the same grid, so each adds the
// same rounded step and sum j of a stretch is base + j * step exactly: the
// value the serial sums reach, bit for bit.
#pragma once

struct SumStride {
    double base;
    double step;
    int count; // sums covered; 0 where no closed form is shown

    // The value after j sums, for 0 <= j <= count.
    double at(int j) const { return base + j * step; }
};

// The longest stretch from position, at most maxCount samples (and at most
// 4096), whose positions are base + j * step. A count of 0 where that cannot
// be shown: a position that is not positive and normal enough, an advance
// that leaves the binade at once, or one that rounds to a tie (the result
// then depends on the position's last bit); such samples are summed one by
// one.
SumStride positionStride(double position, double advance, int maxCount);

// The longest stretch of a ramp's sums from gain by increment (either sign),
// at most maxCount, none of which reaches or passes target: the sums the ramp
// adds before the one that ends it. A count of 0 where the next sum ends the
// ramp or no closed form is shown (as for positions, and a gain that is the
// lowest value of its binade while the ramp falls: the sum leaves the binade).
SumStride rampStride(double gain, double increment, double target, int maxCount);
