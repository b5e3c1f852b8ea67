// The song position of an LV2 instance. Hosts send time:Position only when
// the transport does what they could not foresee (a relocation, a change of
// speed or tempo, their own prediction off), so between events the plug-in
// runs its own position on from the last anchor, in double precision, and
// hands the gate a block time per segment of a block.
#pragma once

#include "core/gate.h"
#include "formats/lv2/time_update.h"

#include <cstdint>

class SongPosition {
public:
    explicit SongPosition(double sampleRate) : rate(sampleRate) {}

    // Takes an event at the current frame. With a usable barBeat it anchors
    // the position there: (bar × beatsPerBar + barBeat) × 4 / beatUnit
    // quarter notes, each missing key at its last value. Without one it
    // changes only the speed and the tempo, and the position runs on from
    // where it is. Unusable values (not finite, a tempo, beat unit or bar
    // length of 0 or below, a tempo beyond kMaxBeatsPerMinute) are ignored
    // like missing keys; a speed below 0 stops the transport.
    void apply(const TimeUpdate& update);

    // The block time of a segment that starts at the current frame: the
    // running position while the transport rolls; a stopped block at the
    // last tempo (120 bpm before any) while the speed is 0 or before any
    // position has come.
    BlockTime segmentTime() const;

    // Moves the current frame on past a segment of frames samples.
    void advance(std::uint32_t frames) { framesSinceAnchor += frames; }

    // Beyond this a tempo is taken for a host's error.
    static constexpr double kMaxBeatsPerMinute = 100000.0;

private:
    // Quarter notes per minute: the tempo in beats of beatUnit, times 4 / beatUnit.
    double tempoInQuarters() const { return beatsPerMinute * 4.0 / beatUnit; }
    bool rolling() const { return hasPosition && speed > 0.0; }
    // The running position at the current frame.
    double positionNow() const;

    double rate;
    bool hasPosition = false;
    double anchor = 0.0; // quarter notes at the anchor's frame
    std::uint64_t framesSinceAnchor = 0;
    // Advance per frame, in quarter notes, fixed from anchor to anchor.
    double advancePerFrame = 0.0;
    double speed = 1.0;
    double bar = 0.0;
    double beatsPerBar = 4.0;
    double beatUnit = 4.0;
    double beatsPerMinute = 120.0;
};
