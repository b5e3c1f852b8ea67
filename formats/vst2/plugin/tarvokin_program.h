// A program of the bank: a complete parameter set in stored form, followed by
// its name.
#pragma once

#include "core/parameter_block.h"

inline constexpr int kMaxProgramNameLength = 24;

struct TarvokinProgram {
    TarvokinProgram(); // builds the default program
    ParameterBlock values;
    char name[kMaxProgramNameLength + 1];
};
