// Storing a parameter's host value: its stored form into a parameter set,
// and the gate's derived values kept in step with it.
#pragma once

#include "core/parameter_block.h"

class Gate;

// Writes the stored form of host value (nominally 0..1) for parameter index
// into current and, where given, into record (a saved setting that follows
// the current one), each field as one whole value. Storing the note value
// updates the gate's step length, storing the declick switch its ramp
// length. Answers false, storing nothing, for an index that is no parameter.
bool storeHostValue(int index, float value, ParameterBlock& current, ParameterBlock* record,
                    Gate& gate);
