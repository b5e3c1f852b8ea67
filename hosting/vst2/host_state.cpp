#include "hosting/vst2/host_state.h"

namespace hosting {

// A rolling 4/4 song at 120 and 44100 Hz, at position zero, with every other field zeroed.
VstTimeInfo defaultTimeInfo() {
    VstTimeInfo info{};
    info.sampleRate = 44100.0;
    info.tempo = 120.0;
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid;
    return info;
}

} // namespace hosting
