/*
 * Runs the song position on between time events. apply folds an event's usable keys into the held
 * transport state and sets a new anchor; positionNow extrapolates from that anchor by a per-frame
 * advance fixed at the anchor; segmentTime turns the result into the gate's block time.
 */
#include "formats/lv2/song_position.h"

#include <cmath>

namespace {

// A key's value when it is present and usable.
bool usable(const std::optional<double>& value) {
    return value.has_value() && std::isfinite(*value);
}

bool usablePositive(const std::optional<double>& value) {
    return usable(value) && *value > 0.0;
}

} // namespace

double SongPosition::positionNow() const {
    return anchor + static_cast<double>(framesSinceAnchor) * advancePerFrame;
}

void SongPosition::apply(const TimeUpdate& update) {
    // Read before speed or tempo change, with the old advance, so an event without barBeat carries
    // on from exactly where the old rate left the position.
    const double runningPosition = positionNow();
    if (usable(update.speed)) {
        speed = *update.speed > 0.0 ? *update.speed : 0.0; // backwards counts as stopped
    }
    if (usablePositive(update.beatsPerMinute) && *update.beatsPerMinute <= kMaxBeatsPerMinute) {
        beatsPerMinute = *update.beatsPerMinute;
    }
    if (usable(update.barBeat)) {
        if (usablePositive(update.beatUnit)) {
            beatUnit = *update.beatUnit;
        }
        if (usablePositive(update.beatsPerBar)) {
            beatsPerBar = *update.beatsPerBar;
        }
        if (usable(update.bar)) {
            bar = *update.bar;
        }
        // E.g. bar 2, beatsPerBar 3, barBeat 1.5, beatUnit 4: (2 × 3 + 1.5) × 4 / 4 = 7.5 quarter
        // notes; with beatUnit 8 it is 3.75.
        anchor = (bar * beatsPerBar + *update.barBeat) * 4.0 / beatUnit;
        hasPosition = true;
    } else {
        anchor = runningPosition;
    }
    framesSinceAnchor = 0;
    // E.g. speed 1, 120 quarters per minute, 48000 Hz: 120 / 60 / 48000 = 1/24000 quarter note per
    // frame.
    advancePerFrame = speed * tempoInQuarters() / 60.0 / rate;
}

BlockTime SongPosition::segmentTime() const {
    if (rolling()) {
        return {speed * tempoInQuarters(), positionNow(), true};
    }
    return {tempoInQuarters(), 0.0, false};
}
