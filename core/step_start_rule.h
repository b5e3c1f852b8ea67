// Which samples start a step: every step starts exactly once while the
// transport plays on, whatever the host does to the positions it reports.
//
// A step starts on a sample whose phase (distance from the step's start) is
// below the advance per sample. That alone misses or repeats steps:
// - hosts do not report exactly where the previous block ended. Ardour rounds
//   ppqPos to 1/1920 beat (up to 6 samples either way at 48 kHz and 120 bpm),
//   other hosts derive it from a float sample count or a tempo map. A block
//   told a position just past a step start has no sample with a small enough
//   phase (a step missed); a block told a position just before a step the
//   previous block started starts it again (a second draw).
// - inside a block, the rounding of position += advance can put a step start
//   on two consecutive samples below the advance, or on none.
// So the gate remembers the absolute number of the step it started last and
// the step of the sample before. A block continues the previous one when both
// play on the same step grid and its position lies within
// kContinuationToleranceBeats of where the previous block ended. Then, and
// inside every block:
// - a sample that enters a later step than the sample before starts it, also
//   when the host's position skipped past the step's start;
// - a step already started is not started again;
// - a sample that lies before the step already started belongs to that step:
//   it neither starts nor closes anything.
// Any other block (the first, a loop or jump beyond the tolerance, a stop and
// start, a stopped transport, a new step length) begins afresh: its first
// sample starts a step only where its phase is below the advance. The
// position always comes from the host, so nothing drifts.
//
// This is the reference every faster processing of the gate must reproduce.
#pragma once

#include <cmath>

// How far, in beats, a block's position may lie from where the previous block
// ended and still continue it. Ardour's grid puts consecutive blocks up to
// 1/1920 beat apart from an exact count; a float32 sample count an hour into a
// song is 16 samples coarse, at most 1/165 beat (999 bpm, 44.1 kHz); tempo
// maps add sub-sample errors. 1/128 beat covers all of these, and is a
// tenth of the shortest step (1/32T), so a real relocation or loop, or a step
// boundary on either side, can never be taken for a continuation.
inline constexpr double kContinuationToleranceBeats = 1.0 / 128.0;

class StepStartRule {
public:
    // At a block's start: playing is whether the transport plays (with a
    // usable position); position and stepLength are the block's.
    void beginBlock(bool playing, double position, double stepLength) {
        const bool continues =
            playing && previousBlockPlayed && stepLength == currentStepLength &&
            std::fabs(position - expectedPosition) <= kContinuationToleranceBeats;
        if (!continues) {
            hasStarted = false;
            hasPreviousSample = false;
        }
        currentStepLength = stepLength;
        blockPlays = playing;
    }

    // Whether the sample in step number (at phase beats into it) starts that
    // step. Called once for every sample, in order.
    bool startsStep(double number, double phase, double advance) {
        const bool notStartedYet = !hasStarted || number > lastStartedStep;
        const bool entersStep =
            phase < advance || (hasPreviousSample && number > previousSampleStep);
        previousSampleStep = number;
        hasPreviousSample = true;
        if (notStartedYet && entersStep) {
            lastStartedStep = number;
            hasStarted = true;
            return true;
        }
        return false;
    }

    // Whether a sample that starts nothing lies before the step started last,
    // where a host's position fell back a little: it still belongs to that
    // step, so it must not close it.
    bool beforeStartedStep(double number) const { return hasStarted && number < lastStartedStep; }

    // At a block's end: nextPosition is the position after its last sample
    // (the last sample's position plus the advance).
    void endBlock(double nextPosition) {
        previousBlockPlayed = blockPlays;
        expectedPosition = nextPosition;
    }

private:
    bool previousBlockPlayed = false;
    bool blockPlays = false;
    double expectedPosition = 0.0;
    double currentStepLength = 0.0;
    bool hasStarted = false;
    double lastStartedStep = 0.0;
    bool hasPreviousSample = false;
    double previousSampleStep = 0.0;
};
