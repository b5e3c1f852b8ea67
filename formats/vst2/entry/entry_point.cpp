// The library's door: the exported entry point, under both names hosts look
// for. Which names leave the module is said by the export lists
// (cmake/exports.map, cmake/tarvokin.def); the load hook that keeps the module
// handle is in the platform subfolders.
#include "formats/vst2/shell/audio_effect.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster) {
    if (audioMaster == nullptr) {
        return nullptr; // without a callback the host version cannot be asked
    }
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    AudioEffect* effect = createEffectInstance(audioMaster);
    if (effect == nullptr) {
        return nullptr;
    }
    return effect->getAeffect();
}

// C++ reserves the name main for a function returning int, so the second
// export is the same entry under an assembler name.
extern "C" AEffect* VSTCALLBACK mainAlias(audioMasterCallback audioMaster) __asm__("main");
extern "C" AEffect* VSTCALLBACK mainAlias(audioMasterCallback audioMaster) {
    return VSTPluginMain(audioMaster);
}
