/*
 * Creates the effect without first asking the host version; a failed creation gives null.
 */
#include "formats/vst2/plugin/in_process_entry.h"

#include "formats/vst2/shell/audio_effect.h"

AEffect* VSTCALLBACK inProcessEntry(audioMasterCallback audioMaster) {
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}
