// A host's song position: where a block starts in beats, for the time record
// the host hands to the plug-in at the start of that block.
#pragma once

#include "abi/vst_abi.h"

#include <cstdint>

namespace hosting {

struct Transport {
    double tempo = 120.0;        // beats per minute
    double startBeat = 0.0;      // position of frame 0, in quarter notes
    bool playing = true;         // kVstTransportPlaying
    double sampleRate = 44100.0; // frames per second
    // How a host may distort ppqPos: each block's position moved by a
    // pseudo-random amount of up to +-positionJitter samples (the same for
    // the same frame and seed), then rounded to the nearest 1/positionGrid
    // beat (Ardour uses 1920). 0 leaves the position exact.
    double positionJitter = 0.0;
    int positionGrid = 0;
    std::uint32_t jitterSeed = 1;
};

// The time record for a block that starts `frame` frames after the
// transport's start: samplePos = frame, ppqPos = startBeat + frame beats at
// the tempo, computed with a single rounding so that block starts on a beat
// give that beat exactly, then jittered and rounded to the grid if the
// transport says so. The position advances whether or not the transport
// plays; a tempo or sample rate that is not a positive finite number leaves
// it at startBeat. Flags: kVstTransportPlaying when playing, always
// kVstPpqPosValid and kVstTempoValid.
VstTimeInfo timeInfoAt(const Transport& transport, std::int64_t frame);

// The ppqPos a host with the transport's jitter and grid reports for the
// block starting at the given frame.
double reportedBeatAt(const Transport& transport, std::int64_t frame);

// The position in quarter notes of the given frame.
double beatAt(const Transport& transport, std::int64_t frame);

} // namespace hosting
