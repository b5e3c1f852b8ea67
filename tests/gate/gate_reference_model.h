// A plain model of the gate, written straight from its description, against
// which the plug-in's output is compared bit for bit: one sample after the
// other, the position summed serially. Step numbers are truncated while they
// fit 32 bits; below 0 and beyond that the floor continues the grid, and the
// pattern step is taken modulo the step count for any of them. It covers
// parameters within 0..1, kept as the host values it was given, converted
// where used.
//
// Step starts: while the transport plays on, every step starts exactly once.
// A block continues the previous one when both play on the same step length
// and its position is within 1/128 beat of where the previous one ended; in a
// continued block and inside any block a sample that enters a later step than
// the sample before starts it, a step already started never starts again, and
// samples before the step started last neither start nor close. With
// `literal` set, the model follows only "phase below the advance", without
// that memory, so tests can count where the two differ.
#pragma once

#include "abi/vst_abi.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

// A step start as the model made it: on which sample, of which absolute step.
struct ModelStepStart {
    std::int64_t sample; // counted over all blocks the model processed
    std::int64_t step;   // absolute step number
};

struct GateReferenceModel {
    bool literal = false;
    float hostValue[38] = {};
    double stepLength = 0.0;
    double rampSampleRate = 44100.0;
    double gain = 0.0;
    double declickTime = 0.0;
    double rampIncrement = 0.0;
    double rampTarget = 0.0;
    double stepLevel = 0.0;
    bool stepLegato = false;
    float sampleRate = 44100.0f;
    double lastTempo = 120.0; // a block without a time record runs stopped at this tempo
    std::uint32_t randomState = 1;

    // The step-start memory.
    bool lastBlockPlayed = false;
    double lastBlockEnd = 0.0;
    double lastBlockStepLength = 0.0;
    bool anyStarted = false;
    std::int64_t lastStarted = 0;
    bool anyPreviousSample = false;
    std::int64_t previousSampleStep = 0;

    // What the model did, for the tests to inspect.
    std::int64_t samplesDone = 0;
    std::vector<ModelStepStart> starts;

    // A selector's entry: the truncation, except that a value up to 1e-5
    // below the next boundary selects the next entry.
    static int selector(float value, int top) {
        const int below = static_cast<int>(value * static_cast<double>(top));
        if (below < top && (below + 1.0) / top - value <= 1e-5) {
            return below + 1;
        }
        return below;
    }

    void setParameter(int index, float value) {
        // Written out here, not taken from the engine's tables, so that the model checks them.
        static const double kLengths[8] = {1.0,      0.5,      0.25,     0.125,
                                           0.666666, 0.333333, 0.166666, 0.083333};
        hostValue[index] = value;
        if (index == 33) {
            stepLength = kLengths[selector(value, 7)];
        }
        if (index == 34) {
            declickTime = static_cast<int>(value + 0.5) != 0 ? 0.005 : 0.0;
        }
    }

    void resume(float rate) {
        sampleRate = rate;
        rampSampleRate = rate;
    }

    int draw() {
        randomState = randomState * 214013u + 2531011u;
        return static_cast<int>((randomState >> 16) & 0x7FFF);
    }

    void startRamp(double level) {
        rampTarget = level;
        if (declickTime > 0) {
            rampIncrement = (level - gain) / (rampSampleRate * declickTime);
        } else {
            rampIncrement = level - gain;
        }
    }

    // What the gate writes: the sample rounded to float; nothing non-finite
    // or subnormal.
    static float written(double sample) {
        const float value = static_cast<float>(sample);
        return std::fabs(value) >= FLT_MIN && std::fabs(value) <= FLT_MAX ? value : 0.0f;
    }

    void process(const VstTimeInfo* time, const float* in0, const float* in1, float* out0,
                 float* out1, int frames) {
        double position = 0.0;
        double tempo = lastTempo;
        bool playing = false;
        if (time != nullptr) {
            playing = (time->flags & kVstTransportPlaying) != 0;
            position = playing ? time->ppqPos : 0.0;
            tempo = lastTempo = time->tempo;
        }
        const double advance = 1.0 / ((60.0 / tempo) * sampleRate);
        const double offLevel = static_cast<float>(1.0 - hostValue[36]);
        const int stepCount = selector(hostValue[32], 15) + 1;
        const double outputLevel = hostValue[37];
        const double closePoint = hostValue[35] * stepLength;
        if (frames <= 0) {
            return;
        }
        const bool continues = playing && lastBlockPlayed && stepLength == lastBlockStepLength &&
                               std::fabs(position - lastBlockEnd) <= 1.0 / 128.0;
        if (!continues) {
            anyStarted = false;
            anyPreviousSample = false;
        }
        for (int i = 0; i < frames; ++i) {
            const double quotient = position / stepLength;
            const double stepNumber = quotient >= 0.0 && quotient < 2147483648.0
                                          ? static_cast<double>(static_cast<std::int32_t>(quotient))
                                          : std::floor(quotient);
            const double phase = position - stepNumber * stepLength;
            bool startsHere = phase < advance;
            bool beforeStarted = false;
            if (!literal) {
                const bool entered = anyPreviousSample && stepNumber > previousSampleStep;
                const bool startedAlready = anyStarted && stepNumber <= lastStarted;
                startsHere = (startsHere || entered) && !startedAlready;
                beforeStarted = anyStarted && stepNumber < lastStarted;
            }
            anyPreviousSample = true;
            previousSampleStep = static_cast<std::int64_t>(stepNumber);
            if (startsHere) {
                anyStarted = true;
                lastStarted = static_cast<std::int64_t>(stepNumber);
                starts.push_back({samplesDone + i, lastStarted});
                double patternStep = std::fmod(stepNumber, stepCount);
                if (patternStep < 0.0) {
                    patternStep += stepCount;
                }
                const int step = static_cast<int>(patternStep);
                const int r = draw();
                const double level = r <= hostValue[step] * 32767.0 ? 1.0 : offLevel;
                stepLevel = level;
                if (level != rampTarget) {
                    startRamp(level);
                }
                stepLegato = static_cast<int>(hostValue[16 + step] + 0.5) != 0;
            } else if (phase > closePoint && !beforeStarted) {
                if (offLevel != stepLevel && !stepLegato && offLevel != rampTarget) {
                    startRamp(offLevel);
                }
            }
            if (rampIncrement != 0) {
                gain += rampIncrement;
                if ((rampIncrement > 0 && gain >= rampTarget) ||
                    (rampIncrement < 0 && gain <= rampTarget)) {
                    gain = rampTarget;
                    rampIncrement = 0;
                }
            }
            const double left = in0[i];
            const double right = in1[i];
            out0[i] = written((left * gain) * outputLevel);
            out1[i] = written((right * gain) * outputLevel);
            position += advance;
        }
        lastBlockPlayed = playing;
        lastBlockEnd = position;
        lastBlockStepLength = stepLength;
        samplesDone += frames;
    }
};
