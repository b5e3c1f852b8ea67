// The tempo-synced gate of one plug-in instance: its running state and the
// processing of a block against the current parameter set. It knows no
// plug-in format: each format turns its host's time source into a BlockTime.
#pragma once

#include "core/gate_advance.h"
#include "core/parameter_block.h"
#include "core/step_start_rule.h"

struct GateBlockValues;
struct GateChannels;
struct GateRun;
struct StepPlace;

// Where a block lies in the song as the host tells it.
struct BlockTime {
    double tempo;    // quarter notes per minute
    double position; // song position in quarter notes; read only while playing
    bool playing;    // whether the transport plays
};

// A consistent-enough copy of the gate state, for tests and tools.
struct GateSnapshot {
    double stepLength;
    double rampSampleRate;
    double gain;
    double declickTime;
    double rampIncrement;
    double rampTarget;
    double stepLevel;
    bool stepLegato;
};

class Gate {
public:
    // Gates frames samples of two channels. time is null when the host gave
    // no time at all; such a block, and one whose time is unusable, runs as a
    // stopped transport (from beat 0) at the last usable tempo. sampleRate is
    // the current rate, from which the advance per sample is computed; the
    // ramps keep the rate set by setRampSampleRate. Inputs and outputs may be
    // the same buffers. Audio thread.
    void process(const ParameterBlock& parameters, const BlockTime* time, double sampleRate,
                 const float* const* inputs, float* const* outputs, int frames);

    // The step length of a stored note value; a value outside the note table
    // keeps the last one. Any thread.
    void updateStepLength(int noteValue);
    // The ramp length of a stored declick switch: 5 ms when on, none when off.
    // Any thread.
    void updateDeclick(int declick);
    // The rate by which ramps are timed. A rate of 0 or below, infinite or
    // NaN keeps the last usable one. Any thread.
    void setRampSampleRate(double rate);

    GateSnapshot snapshot() const;

private:
    // The gate over frames begin..end-1 of a block, sample by sample from the
    // given position: the reference for every other way of running a block.
    // Answers the position after the last of them.
    double processSamples(GateRun& run, GateBlockValues block, double position, GateChannels io,
                          int begin, int end);
    // The same block in runs: positions in closed form, the step tests only
    // where a start or a close can fall, the gain applied to whole runs. Its
    // output is the per-sample loop's, bit for bit. Answers the position
    // after the block's last sample.
    double processInRuns(GateRun& run, const GateBlockValues& block, double position,
                         const GateChannels& io, int frames);
    // The start and close tests of one sample at the given place on the grid.
    // Answers whether the sample started a step.
    bool stepTests(GateRun& run, const GateBlockValues& block, StepPlace place);

    // stepLength, declickTime and rampSampleRate are written from any thread
    // and read by the audio thread (relaxed atomics); the rest belongs to the
    // audio thread. alignas keeps atomic_ref legal on 32-bit targets, where
    // doubles are otherwise 4-byte aligned in records.
    alignas(8) double stepLength = 0.0;
    alignas(8) double rampSampleRate = 44100.0;
    alignas(8) double gain = 0.0;
    alignas(8) double declickTime = 0.0;
    alignas(8) double rampIncrement = 0.0;
    alignas(8) double rampTarget = 0.0;
    alignas(8) double stepLevel = 0.0;
    bool stepLegato = false;
    // Tempo of the last block with a usable one; blocks without a usable time
    // run as a stopped transport at this tempo.
    double lastHostTempo = 120.0;
    // The last block's advance per sample and what it was computed from.
    AdvanceMemo blockAdvance;
    // Which step started last and where the last block ended, so that every
    // step starts once on a host's rounded positions.
    StepStartRule stepStarts;
};
