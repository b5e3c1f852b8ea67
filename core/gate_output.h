// The gate's output over a run of frames, at one gain or at a gain per frame.
#pragma once

#include "core/gate_run.h"
#include "core/position_stride.h"

// Frames from..to-1 of both channels: (input × gain) × output level through
// the output guard, bit for bit as GateRun::write gives them one by one, also
// when channels share buffers.
void writeSteady(const GateChannels& io, int from, int to, double gain, double outputLevel);

// The same with frame from + k at ramp.at(k + 1): a ramp's gains in closed
// form, each sum added before its frame is written.
void writeRamp(const GateChannels& io, int from, int to, const SumStride& ramp, double outputLevel);

// Both without vectors: what processors without AVX2 run, on every processor.
void writeSteadyPortable(const GateChannels& io, int from, int to, double gain, double outputLevel);
void writeRampPortable(const GateChannels& io, int from, int to, const SumStride& ramp,
                       double outputLevel);
