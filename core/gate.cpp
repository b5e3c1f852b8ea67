// The tempo-synced gate: per block the block's time and a copy of its
// values, then per sample the step grid, the draws, the ramps and the gain.
#include "core/gate.h"

#include "core/gate_run.h"
#include "core/note_table.h"
#include "core/relaxed.h"
#include "core/step_random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Beyond this many beats (about 68 years at 120 bpm) a double no longer
// resolves the position to a fraction of a sample at slow tempi; a host
// position this far out is taken as no position at all.
constexpr double kMaxSongBeats = 4294967296.0;

// Blocks this short gain nothing from running in runs: setting runs up costs
// more than the per-sample loop spends on their few samples.
constexpr int kShortestRunBlock = 8;

// Ramp length with the declick switch on, in seconds.
constexpr double kDeclickSeconds = 0.005;

// Where the block starts and how far each sample moves, in beats, and whether
// the position is the playing transport's.
struct BlockClock {
    double position;
    double advance;
    bool playing;
};

bool positiveFinite(double value) {
    return value > 0.0 && std::isfinite(value);
}

// The host's position and advance when its time is usable: finite tempo,
// finite and plausible position when the transport plays, a sample rate that
// gives a finite advance. Otherwise the block runs like a stopped transport
// (from beat 0) at the last finite tempo, at the ramps' sample rate when the
// current one is unusable. lastTempo is updated from every finite tempo.
BlockClock blockClock(const BlockTime* time, double sampleRate, double rampSampleRate,
                      double& lastTempo, AdvanceMemo& beatsPerSample) {
    const bool tempoUsable = time != nullptr && std::isfinite(time->tempo);
    if (tempoUsable) {
        lastTempo = time->tempo;
    }
    if (tempoUsable && positiveFinite(sampleRate)) {
        const bool playing = time->playing;
        const double position = playing ? time->position : 0.0;
        const double advance = beatsPerSample.of(time->tempo, sampleRate);
        if (std::isfinite(position) && std::fabs(position) < kMaxSongBeats &&
            std::isfinite(advance)) {
            return {position, advance, playing};
        }
    }
    const double rate = positiveFinite(sampleRate) ? sampleRate : rampSampleRate;
    const double advance = beatsPerSample.of(lastTempo, rate);
    return {0.0, std::isfinite(advance) ? advance : 0.0, false};
}

// A level parameter as the block uses it: within 0..1, NaN as 0.
double unitLevel(float value) {
    return std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), 0.0, 1.0);
}

// The pattern step of an absolute step number: 0 to stepCount - 1 for every
// step number, negative ones included, so the pattern runs on through beat 0.
int patternStep(double number, int stepCount) {
    double step = std::fmod(number, static_cast<double>(stepCount));
    if (step < 0.0) {
        step += stepCount;
    }
    return step >= 0.0 && step < stepCount ? static_cast<int>(step) : 0;
}

template <typename Sample>
bool hasChannels(Sample* const* buffers) {
    return buffers != nullptr && buffers[0] != nullptr && buffers[1] != nullptr;
}

} // namespace

// Flattened, so that short blocks run the per-sample loop inline.
[[gnu::flatten]] void Gate::process(const ParameterBlock& parameters, const BlockTime* time,
                                    double sampleRate, const float* const* inputs,
                                    float* const* outputs, int sampleFrames) {
    const double rampRate = loadRelaxed(rampSampleRate);
    const BlockClock clock = blockClock(time, sampleRate, rampRate, lastHostTempo, blockAdvance);

    const double length = loadRelaxed(stepLength);
    const GateBlockValues block{
        clock.advance,
        unitLevel(loadRelaxed(parameters.gateOffLevel)),
        std::clamp(loadRelaxed(parameters.lastStep), 0, kNumSteps - 1) + 1,
        unitLevel(loadRelaxed(parameters.output)),
        length,
        unitLevel(loadRelaxed(parameters.duration)) * length,
        &parameters,
    };

    if (sampleFrames <= 0 || !hasChannels(outputs)) {
        return;
    }
    if (!hasChannels(inputs)) {
        // Nothing to gate: the host hears silence, not what its buffers held.
        std::fill_n(outputs[0], sampleFrames, 0.0f);
        std::fill_n(outputs[1], sampleFrames, 0.0f);
        return;
    }

    const GateChannels io{inputs[0], inputs[1], outputs[0], outputs[1]};
    auto begin = [&] {
        GateRun run{gain, rampIncrement, rampTarget, stepLevel, stepLegato, stepStarts};
        run.starts.beginBlock(clock.playing, clock.position, length);
        return run;
    };
    auto finish = [this](GateRun& run, double end) {
        run.starts.endBlock(end);
        stepStarts = run.starts;
        storeRelaxed(gain, run.gain);
        storeRelaxed(rampIncrement, run.rampIncrement);
        storeRelaxed(rampTarget, run.rampTarget);
        storeRelaxed(stepLevel, run.stepLevel);
        storeRelaxed(stepLegato, run.stepLegato);
    };
    // Each branch has its own copy of the running values: the short one
    // never hands it out, so it stays in registers.
    if (sampleFrames < kShortestRunBlock) {
        GateRun run = begin();
        finish(run, processSamples(run, block, clock.position, io, 0, sampleFrames));
    } else {
        GateRun run = begin();
        finish(run, processInRuns(run, block, clock.position, io, sampleFrames));
    }
}

// Flattened: the step tests and the ramp are inlined into the loop, which
// keeps the running values in registers.
[[gnu::flatten]] double Gate::processSamples(GateRun& run, GateBlockValues block, double position,
                                             GateChannels io, int begin, int end) {
    GateRun local = run; // not behind the caller's reference inside the loop
    for (int i = begin; i < end; ++i) {
        stepTests(local, block, stepPlace(position, block.length));
        local.advanceRamp();
        local.write(io, i, block.outputLevel);
        position += block.advance;
    }
    run = local;
    return position;
}

bool Gate::stepTests(GateRun& run, const GateBlockValues& block, StepPlace place) {
    if (run.starts.startsStep(place.number, place.phase, block.advance)) {
        const int step = patternStep(place.number, block.stepCount);
        const int draw = StepRandom::draw();
        const double threshold =
            static_cast<double>(loadRelaxed(block.parameters->probability[step])) *
            StepRandom::kMaxDraw;
        const double level = draw <= threshold ? 1.0 : block.offLevel;
        run.stepLevel = level;
        if (level != run.rampTarget) {
            run.startRamp(level, loadRelaxed(declickTime), loadRelaxed(rampSampleRate));
        }
        run.stepLegato = loadRelaxed(block.parameters->legato[step]) != 0;
        return true;
    }
    if (place.phase > block.closePoint && !run.starts.beforeStartedStep(place.number)) {
        if (block.offLevel != run.stepLevel && !run.stepLegato &&
            block.offLevel != run.rampTarget) {
            run.startRamp(block.offLevel, loadRelaxed(declickTime), loadRelaxed(rampSampleRate));
        }
    }
    return false;
}

void Gate::updateStepLength(int noteValue) {
    if (noteValue >= 0 && noteValue < kNumNoteValues) {
        storeRelaxed(stepLength, kNoteStepLength[noteValue]);
    }
}

void Gate::updateDeclick(int declick) {
    storeRelaxed(declickTime, declick != 0 ? kDeclickSeconds : 0.0);
}

void Gate::setRampSampleRate(double rate) {
    // A rate of 0 or below (some hosts open with one) would make every ramp
    // infinitely fast or undefined; the ramps keep the last usable rate.
    if (positiveFinite(rate)) {
        storeRelaxed(rampSampleRate, rate);
    }
}

GateSnapshot Gate::snapshot() const {
    return {loadRelaxed(stepLength),  loadRelaxed(rampSampleRate), loadRelaxed(gain),
            loadRelaxed(declickTime), loadRelaxed(rampIncrement),  loadRelaxed(rampTarget),
            loadRelaxed(stepLevel),   loadRelaxed(stepLegato)};
}
