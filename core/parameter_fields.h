// Where each parameter lives in a ParameterBlock, and its host value read
// back from there: the one mapping that the effect's get and set and the
// program loader share.
#pragma once

#include "core/parameter_block.h"

#include <cstdint>

// The field of a block that holds one parameter's stored form: a float field
// or an integer field; both null for an index that is no parameter.
struct StoredField {
    float* level = nullptr;
    std::int32_t* integer = nullptr;
};

StoredField storedField(ParameterBlock& block, int index);

// The host value of parameter index from the stored form in block, each
// field read as one whole value; 0 for an index that is no parameter.
float hostValueOf(const ParameterBlock& block, int index);
