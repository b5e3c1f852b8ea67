/*
 * Creates the effect for an in-process host and returns its AEffect, or null if creation fails.
 */
#include "engine/in_process_entry.h"

#include "host/audio_effect.h"

AEffect* VSTCALLBACK inProcessEntry(audioMasterCallback audioMaster) {
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}
