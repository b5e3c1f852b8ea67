/*
 * Answers host requests with fixed values and records nothing; the effect, index, value, pointer
 * and float arguments are never read.
 */
#include "hosting/vst2/quiet_host.h"

namespace hosting {

VstIntPtr VSTCALLBACK quietHostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                        float) {
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetSampleRate:
        return 44100;
    case audioMasterGetBlockSize:
        return 512;
    // Every other opcode, the time request among them, gets 0.
    default:
        return 0;
    }
}

} // namespace hosting
