/*
 * Turns a Transport into beat positions and VST time records: beatAt gives a frame's exact beat,
 * reportedBeatAt passes that beat through the transport's jitter and grid, and timeInfoAt puts the
 * reported beat into the record.
 */
#include "hosting/vst2/transport.h"

#include "hosting/positions/reported_position.h"

#include <cmath>

namespace hosting {

double beatAt(const Transport& transport, std::int64_t frame) {
    const bool usable = std::isfinite(transport.tempo) && transport.tempo > 0.0 &&
                        std::isfinite(transport.sampleRate) && transport.sampleRate > 0.0;
    // A zero, negative, infinite or NaN tempo or sample rate would divide by zero or spread NaN
    // into the position.
    if (!usable) {
        return transport.startBeat;
    }
    // frame * tempo is exact for any realistic song length (below 2^53), so the
    // quotient is the correctly rounded beat: frame 22050 at 120 bpm and
    // 44100 Hz is beat 1.0, not 0.9999...
    return transport.startBeat +
           static_cast<double>(frame) * transport.tempo / (60.0 * transport.sampleRate);
}

double reportedBeatAt(const Transport& transport, std::int64_t frame) {
    const PositionReport report{transport.positionJitter, transport.positionGrid,
                                transport.jitterSeed};
    return reportedPosition(beatAt(transport, frame), frame, transport.tempo, transport.sampleRate,
                            report);
}

VstTimeInfo timeInfoAt(const Transport& transport, std::int64_t frame) {
    // Value-initialised, so every field not set below stays zero.
    VstTimeInfo info{};
    info.samplePos = static_cast<double>(frame);
    info.sampleRate = transport.sampleRate;
    info.ppqPos = reportedBeatAt(transport, frame);
    info.tempo = transport.tempo;
    // The time signature is fixed at 4/4; Transport carries none.
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.flags = kVstPpqPosValid | kVstTempoValid;
    if (transport.playing) {
        info.flags |= kVstTransportPlaying;
    }
    return info;
}

} // namespace hosting
