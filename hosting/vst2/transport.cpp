#include "hosting/vst2/transport.h"

#include <cmath>

namespace hosting {

double beatAt(const Transport& transport, std::int64_t frame) {
    const bool usable = std::isfinite(transport.tempo) && transport.tempo > 0.0 &&
                        std::isfinite(transport.sampleRate) && transport.sampleRate > 0.0;
    if (!usable) {
        return transport.startBeat;
    }
    // frame * tempo is exact for any realistic song length (below 2^53), so the
    // quotient is the correctly rounded beat: frame 22050 at 120 bpm and
    // 44100 Hz is beat 1.0, not 0.9999...
    return transport.startBeat +
           static_cast<double>(frame) * transport.tempo / (60.0 * transport.sampleRate);
}

namespace {

// A number in -1..1 that depends only on the frame and the seed (a 64-bit
// mix), so a jittered song plays the same every time.
double jitterFraction(std::int64_t frame, std::uint32_t seed) {
    std::uint64_t x = static_cast<std::uint64_t>(frame) * 0x9E3779B97F4A7C15ull + seed;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

} // namespace

double reportedBeatAt(const Transport& transport, std::int64_t frame) {
    double beat = beatAt(transport, frame);
    if (transport.positionJitter > 0.0) {
        const double frames =
            transport.positionJitter * jitterFraction(frame, transport.jitterSeed);
        const double jittered = beat + frames * transport.tempo / (60.0 * transport.sampleRate);
        if (std::isfinite(jittered)) { // an unusable tempo or rate: no jitter
            beat = jittered;
        }
    }
    if (transport.positionGrid > 0) {
        beat = std::nearbyint(beat * transport.positionGrid) / transport.positionGrid;
    }
    return beat;
}

VstTimeInfo timeInfoAt(const Transport& transport, std::int64_t frame) {
    VstTimeInfo info{};
    info.samplePos = static_cast<double>(frame);
    info.sampleRate = transport.sampleRate;
    info.ppqPos = reportedBeatAt(transport, frame);
    info.tempo = transport.tempo;
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.flags = kVstPpqPosValid | kVstTempoValid;
    if (transport.playing) {
        info.flags |= kVstTransportPlaying;
    }
    return info;
}

} // namespace hosting
