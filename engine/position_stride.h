// The gate's position over a stretch of samples in closed form. The
// per-sample loop moves the position by adding the advance, rounding each
// sum. While the position stays within one binade (one power-of-two range),
// every sum rounds to the same grid, so each adds the same rounded step and
// sample j of the stretch lies at base + j * step exactly: the value the
// serial sums reach, bit for bit.
#pragma once

struct PositionStride {
    double base;
    double step;
    int count; // samples covered; 0 where no closed form is shown

    // The position of sample j of the stretch, for 0 <= j <= count.
    double at(int j) const { return base + j * step; }
};

// The longest stretch from position, at most maxCount samples (and at most
// 4096), whose positions are base + j * step. A count of 0 where that cannot
// be shown: a position that is not positive and normal enough, an advance
// that leaves the binade at once, or one that rounds to a tie (the result
// then depends on the position's last bit); such samples are summed one by
// one.
PositionStride positionStride(double position, double advance, int maxCount);
