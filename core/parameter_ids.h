// Parameter indices as the host and the panel address them. Every panel control
// carries its parameter index as its tag. Names, labels and ranges are in
// engine/parameter_table.h.
#pragma once

inline constexpr int kNumParams = 38;
inline constexpr int kNumPrograms = 8;
inline constexpr int kNumSteps = 16;

enum ParameterIndex : int {
    kParamProbability = 0, // 0..15: probability of step 1..16
    kParamLegato = 16,     // 16..31: legato switch of step 1..16
    kParamStep = 32,       // step count
    kParamNote = 33,       // step length as a note value
    kParamDeclick = 34,    // declick ramp on/off
    kParamDuration = 35,   // open part of each step
    kParamGateOff = 36,    // mix, stored as the gate-off level
    kParamOutput = 37,     // output level
};
