// The texts of a parameter as hosts and panels show them: its name, its unit
// label and its value's display text. Each is written whole into a buffer of
// the caller's; a format cuts it to its own length.
#pragma once

#include "core/parameter_block.h"

// Room for every text below with its terminator.
struct ParameterText {
    char text[32] = {};
};

// "Prob1" ... "Prob16", "Legat1" ... "Legat16", "Step", "Note", "Declick",
// "Duratio", "Gateoff", "Output". False, writing nothing, outside 0..37.
bool parameterName(int index, ParameterText& out);

// "%" for probabilities, duration, mix and output, " " for the rest.
bool parameterLabel(int index, ParameterText& out);

// The display of the stored form in block: a percentage cut toward zero, a
// switch as 0 or 1, the step count 1..16, the note value's text. False,
// writing nothing, outside 0..37 or for a note value outside the note table.
bool parameterDisplay(const ParameterBlock& block, int index, ParameterText& out);
