// The gate's block in runs, with the per-sample loop's output bit for bit.
//
// Positions: in closed form over stretches where each sum of the serial
// position rounds alike (position_stride.h); elsewhere (a position below the
// normal range, negative, or a rounding that cannot be shown to repeat)
// samples run one by one through the per-sample loop.
//
// Step tests: the step number never decreases as the position grows, and
// within one step number the phase never decreases, so along a block the
// samples of a step fall into a start part (phase below the advance), a
// middle part and a late part (phase beyond the close point), in that order.
// In the middle nothing happens; in the late part the close test acts at most
// once. So the tests run on the first sample of each part; the part's end is
// estimated by arithmetic and proven by running the same tests on its last
// sample: same step number and same part at both ends means the same part in
// between.
//
// Output: a run without a ramp has one gain, applied to whole chunks; in
// single precision only where that rounds once to the same bits (a factor of
// 1), in double precision elsewhere; a gain or level of 0 writes zeros. The
// guard against non-finite and subnormal samples is the same per sample.
#include "engine/gate_run.h"
#include "engine/position_stride.h"
#include "engine/tarvokin.h"

#include <algorithm>
#include <cmath>

namespace {

// The parts of a step along the samples of a block.
enum class StepPart { start, middle, late };

StepPart stepPart(StepPlace place, const GateBlockValues& block) {
    if (place.phase < block.advance) {
        return StepPart::start;
    }
    return place.phase > block.closePoint ? StepPart::late : StepPart::middle;
}

// How far short of an estimated part end a run stops; the samples between
// are tested one by one, so the estimate only needs to be near.
constexpr int kBoundaryMargin = 2;

// The end (exclusive, at most count) of the run of samples from s that share
// the step number and part of sample s, which is a middle or late one.
int partEnd(const PositionStride& stride, int s, StepPlace place, const GateBlockValues& block,
            int count) {
    const StepPart part = stepPart(place, block);
    const double boundary = part == StepPart::middle
                                ? place.number * block.length + block.closePoint
                                : (place.number + 1.0) * block.length;
    const double ahead = stride.step > 0.0 ? (boundary - stride.at(s)) / stride.step : INFINITY;
    const double reach = std::floor(ahead) - kBoundaryMargin;
    int last = !(reach >= 0.0) ? s
               : reach >= static_cast<double>(count)
                   ? count - 1
                   : std::min(count - 1, s + static_cast<int>(reach));
    while (last > s) {
        const StepPlace there = stepPlace(stride.at(last), block.length);
        if (there.number == place.number && stepPart(there, block) == part) {
            return last + 1;
        }
        last = s + (last - s) / 2; // the estimate was off: a shorter run
    }
    return s + 1;
}

// Writes frames from..to-1 with each sample mapped by sample(float), in
// chunks whose inputs are all read before any of their outputs is written,
// so buffers shared between channels or between inputs and outputs give
// what the per-sample loop gives.
template <typename Map>
void writeMapped(const GateChannels& io, int from, int to, Map sample) {
    constexpr int kChunk = 16;
    const float* in0 = io.in0;
    const float* in1 = io.in1;
    float* out0 = io.out0;
    float* out1 = io.out1;
    int i = from;
    for (; i + kChunk <= to; i += kChunk) {
        float left[kChunk];
        float right[kChunk];
        for (int k = 0; k < kChunk; ++k) {
            left[k] = in0[i + k];
            right[k] = in1[i + k];
        }
        for (int k = 0; k < kChunk; ++k) {
            out0[i + k] = sample(left[k]);
        }
        for (int k = 0; k < kChunk; ++k) {
            out1[i + k] = sample(right[k]);
        }
    }
    for (; i < to; ++i) {
        const float left = in0[i];
        const float right = in1[i];
        out0[i] = sample(left);
        out1[i] = sample(right);
    }
}

bool isSingle(double value) {
    return static_cast<double>(static_cast<float>(value)) == value;
}

// Frames from..to-1 at one gain: (input × gain) × output level, as the
// per-sample loop computes it. With a factor of exactly 1 the double product
// of two singles is exact, so rounding it to single precision gives the bits
// of the single-precision product; a factor of 0 leaves 0 after the guard
// (0, or NaN from an infinite input, both written as 0).
void writeSteady(const GateChannels& io, int from, int to, double gain, double outputLevel) {
    if (gain == 0.0 || outputLevel == 0.0) {
        std::fill(io.out0 + from, io.out0 + to, 0.0f);
        std::fill(io.out1 + from, io.out1 + to, 0.0f);
    } else if ((gain == 1.0 && isSingle(outputLevel)) || (outputLevel == 1.0 && isSingle(gain))) {
        const float factor = static_cast<float>(gain * outputLevel);
        writeMapped(io, from, to, [factor](float x) { return audible(x * factor); });
    } else {
        writeMapped(io, from, to, [gain, outputLevel](float x) {
            return audible((static_cast<double>(x) * gain) * outputLevel);
        });
    }
}

// Frames from..to-1 with no step test acting: a running ramp sample by
// sample until it ends, then the rest at the reached gain.
void writeRun(GateRun& run, const GateChannels& io, int from, int to, double outputLevel) {
    int i = from;
    for (; i < to && run.rampIncrement != 0.0; ++i) {
        run.advanceRamp();
        run.write(io, i, outputLevel);
    }
    if (i < to) {
        writeSteady(io, i, to, run.gain, outputLevel);
    }
}

// Blocks this short gain nothing from runs: setting them up costs more than
// the per-sample loop spends on their few samples.
constexpr int kShortestRunBlock = 8;

} // namespace

double Tarvokin::processInRuns(GateRun& run, const GateBlockValues& block, double position,
                               const GateChannels& io, int frames) {
    const bool gridUsable = block.advance > 0.0 && std::isfinite(block.advance) &&
                            block.length > 0.0 && std::isfinite(block.length) &&
                            std::isfinite(block.closePoint);
    if (!gridUsable || frames < kShortestRunBlock) {
        return processSamples(run, block, position, io, 0, frames);
    }
    int first = 0;
    while (first < frames) {
        const PositionStride stride = positionStride(position, block.advance, frames - first);
        if (stride.count == 0) {
            position = processSamples(run, block, position, io, first, first + 1);
            ++first;
            continue;
        }
        int s = 0;
        while (s < stride.count) {
            const StepPlace place = stepPlace(stride.at(s), block.length);
            stepTests(run, block, place);
            const int end = stepPart(place, block) == StepPart::start
                                ? s + 1
                                : partEnd(stride, s, place, block, stride.count);
            writeRun(run, io, first + s, first + end, block.outputLevel);
            s = end;
        }
        position = stride.at(stride.count);
        first += stride.count;
    }
    return position;
}
