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
// once. So the tests run on the first sample of each part, and again on the
// next one where the first started a step (a step entered past its start
// part may close on the next sample); the part's end is estimated by
// arithmetic and proven by running the same tests on its last sample: same
// step number and same part at both ends means the same part in between.
//
// Ramps: the gains of a running ramp are serial sums too, in closed form
// within a binade of the gain like the positions (position_stride.h); the sum
// that ends the ramp is added as the per-sample loop adds it.
//
// Output: a run without a ramp has one gain, applied to whole chunks; in
// single precision only where that rounds once to the same bits (a factor of
// 1), in double precision elsewhere; a gain or level of 0 writes zeros. The
// guard against non-finite and subnormal samples is the same per sample.
#include "core/gate.h"
#include "core/gate_output.h"
#include "core/gate_run.h"
#include "core/position_stride.h"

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
// Runs up to this long are first tried whole: one test at their end usually
// settles them, without an estimate.
constexpr int kShortRun = 64;

// The end (exclusive, at most count) of the run of samples from s that share
// the step number and part of sample s, which is a middle or late one.
int partEnd(const SumStride& stride, int s, StepPlace place, const GateBlockValues& block,
            int count, double samplesPerBeat) {
    const StepPart part = stepPart(place, block);
    auto samePart = [&](int j) {
        const StepPlace there = stepPlace(stride.at(j), block.length);
        return there.number == place.number && stepPart(there, block) == part;
    };
    if (count - 1 == s || (count - s <= kShortRun && samePart(count - 1))) {
        return count;
    }
    const double boundary = part == StepPart::middle
                                ? place.number * block.length + block.closePoint
                                : (place.number + 1.0) * block.length;
    const double reach = std::floor((boundary - stride.at(s)) * samplesPerBeat) - kBoundaryMargin;
    int last = !(reach >= 0.0) ? s
               : reach >= static_cast<double>(count)
                   ? count - 1
                   : std::min(count - 1, s + static_cast<int>(reach));
    while (last > s) {
        if (samePart(last)) {
            return last + 1;
        }
        last = s + (last - s) / 2; // the estimate was off: a shorter run
    }
    return s + 1;
}

// Frames from..to-1 with no step test acting: a running ramp, its gains in
// closed form wherever that is shown and summed one by one elsewhere (at its
// end, at a gain on the lowest value of its binade while falling), then the
// rest at the reached gain.
void writeRun(GateRun& run, const GateChannels& io, int from, int to, double outputLevel) {
    int i = from;
    while (i < to && run.rampIncrement != 0.0) {
        const SumStride ramp = rampStride(run.gain, run.rampIncrement, run.rampTarget, to - i);
        if (ramp.count == 0) {
            run.advanceRamp();
            run.write(io, i, outputLevel);
            ++i;
            continue;
        }
        writeRamp(io, i, i + ramp.count, ramp, outputLevel);
        run.gain = ramp.at(ramp.count);
        i += ramp.count;
    }
    if (i < to) {
        writeSteady(io, i, to, run.gain, outputLevel);
    }
}

} // namespace

double Gate::processInRuns(GateRun& run, const GateBlockValues& block, double position,
                           const GateChannels& io, int frames) {
    const bool gridUsable = block.advance > 0.0 && std::isfinite(block.advance) &&
                            block.length > 0.0 && std::isfinite(block.length) &&
                            std::isfinite(block.closePoint);
    if (!gridUsable) {
        return processSamples(run, block, position, io, 0, frames);
    }
    const double samplesPerBeat = 1.0 / block.advance; // for estimates only
    int first = 0;
    while (first < frames) {
        const SumStride stride = positionStride(position, block.advance, frames - first);
        if (stride.count == 0) {
            position = processSamples(run, block, position, io, first, first + 1);
            ++first;
            continue;
        }
        int s = 0;
        while (s < stride.count) {
            const StepPlace place = stepPlace(stride.at(s), block.length);
            // A sample that starts a step is a run of its own, also where it
            // enters the step past the start part (a continued block told a
            // position beyond the step's start): the tests of the next sample
            // see the new step, and may close it there.
            const bool started = stepTests(run, block, place);
            const int end = started || stepPart(place, block) == StepPart::start
                                ? s + 1
                                : partEnd(stride, s, place, block, stride.count, samplesPerBeat);
            writeRun(run, io, first + s, first + end, block.outputLevel);
            s = end;
        }
        position = stride.at(stride.count);
        first += stride.count;
    }
    return position;
}
