/*
 * Builds the default set in stored form: the step count and note as zero-based indices, legato and
 * declick as integers, and the levels as floats.
 */
#include "core/parameter_block.h"

ParameterBlock defaultParameterBlock() {
    ParameterBlock values{};
    for (int step = 0; step < kNumSteps; ++step) {
        values.probability[step] = step % 2 == 0 ? 1.0f : 0.0f; // steps 1, 3, ..., 15 play
        values.legato[step] = 0;
    }
    values.lastStep = 7;  // 8 steps
    values.noteValue = 2; // 1/16
    values.declick = 1;
    values.duration = 1.0f;
    values.gateOffLevel = 0.0f;
    values.output = 1.0f;
    return values;
}
