// The gate as a VST 2.4 effect runs it: one time request per block, turned
// into the core's block time, and the sample rate for the ramps at resume.
#include "core/relaxed.h"
#include "formats/vst2/plugin/tarvokin.h"

namespace {

constexpr VstInt32 kTimeFilter = kVstPpqPosValid | kVstTempoValid;

} // namespace

void Tarvokin::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    const VstTimeInfo* info = getTimeInfo(kTimeFilter);
    // The validity bits are not consulted: the tempo is used whatever they
    // say, and the position whenever the transport plays.
    BlockTime time{};
    if (info != nullptr) {
        time = {info->tempo, info->ppqPos, (info->flags & kVstTransportPlaying) != 0};
    }
    gate.process(currentSet, info != nullptr ? &time : nullptr,
                 static_cast<double>(loadRelaxed(sampleRate)), inputs, outputs, sampleFrames);
}

void Tarvokin::resume() {
    if (audioMaster != nullptr) {
        updateSampleRate();
    }
    gate.setRampSampleRate(static_cast<double>(loadRelaxed(sampleRate)));
}

void Tarvokin::updateStepLength() {
    gate.updateStepLength(loadRelaxed(currentSet.noteValue));
}

GateSnapshot Tarvokin::gateSnapshot() const {
    return gate.snapshot();
}
