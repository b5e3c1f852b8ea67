// What the gate's two block loops share: the block's values, the step place
// of a position, the running gain with its ramp, and the written sample. The
// per-sample loop (gate.cpp) and the run-based loop (gate_runs.cpp) both use
// these, so the two compute every value the same way.
#pragma once

#include "core/parameter_block.h"
#include "core/step_start_rule.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

// The values a block works from, taken once at its start.
struct GateBlockValues {
    double advance; // beats per sample
    double offLevel;
    int stepCount;
    double outputLevel;
    double length; // step length in beats
    double closePoint;
    // Where each step's probability and legato switch are read at its start.
    const ParameterBlock* parameters;
};

// The block's two input and two output channels; any of them may be the same
// buffer (processing in place).
struct GateChannels {
    const float* in0;
    const float* in1;
    float* out0;
    float* out1;
};

// The number of the step the position lies in: truncated to a 32-bit integer
// while the quotient fits one; below 0 and beyond that range the floor, which
// continues the same grid without an out-of-range conversion.
inline double stepNumber(double quotient) {
    if (quotient >= 0.0 && quotient < 2147483648.0) {
        return static_cast<double>(static_cast<std::int32_t>(quotient));
    }
    return std::floor(quotient);
}

// Where a position lies on the step grid: the absolute step number and the
// distance in beats from that step's start.
struct StepPlace {
    double number;
    double phase;
};

inline StepPlace stepPlace(double position, double length) {
    const double number = stepNumber(position / length);
    return {number, position - number * length};
}

// A sample as written to the host: normal numbers and zero pass; infinities,
// NaN and subnormals (which would stall or poison what follows) become 0.
inline float normalOrZero(float rounded) {
    const float magnitude = std::fabs(rounded);
    return magnitude >= FLT_MIN && magnitude <= FLT_MAX ? rounded : 0.0f;
}

inline float normalOrZero(double sample) {
    return normalOrZero(static_cast<float>(sample));
}

// The gate's running values, kept in registers for the block and written
// back once at its end.
struct GateRun {
    double gain;
    double rampIncrement;
    double rampTarget;
    double stepLevel;
    bool stepLegato;
    StepStartRule starts;

    // A linear ramp from the current gain to level over declickTime seconds,
    // or the whole jump on the next sample without declick.
    void startRamp(double level, double declickTime, double rampSampleRate) {
        rampTarget = level;
        rampIncrement =
            declickTime > 0.0 ? (level - gain) / (rampSampleRate * declickTime) : level - gain;
        if (rampIncrement == 0.0) {
            gain = level; // a difference too small to ramp: no ramp runs
        }
    }

    void advanceRamp() {
        if (rampIncrement == 0.0) {
            return;
        }
        gain += rampIncrement;
        if ((rampIncrement > 0.0 && gain >= rampTarget) ||
            (rampIncrement < 0.0 && gain <= rampTarget)) {
            gain = rampTarget;
            rampIncrement = 0.0;
        }
    }

    // One stereo sample at the current gain. Both inputs are read before
    // either output is written: the host may hand the same buffers for both.
    void write(const GateChannels& io, int i, double outputLevel) const {
        const double left = io.in0[i];
        const double right = io.in1[i];
        io.out0[i] = normalOrZero((left * gain) * outputLevel);
        io.out1[i] = normalOrZero((right * gain) * outputLevel);
    }
};
