// The stored forms of the 38 parameters: the current set the gate reads, and
// what every saved setting (a program, a preset) holds.
#pragma once

#include "core/parameter_ids.h"

#include <cstdint>

struct ParameterBlock {
    float probability[kNumSteps];
    std::int32_t legato[kNumSteps];
    std::int32_t lastStep;
    std::int32_t noteValue;
    std::int32_t declick;
    float duration;
    float gateOffLevel;
    float output;
};

// The default settings: 8 steps of 1/16, steps 1, 3, 5 and 7 open, full
// duration, no mix, full output, declick on.
ParameterBlock defaultParameterBlock();
