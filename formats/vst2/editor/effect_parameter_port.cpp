/*
 * Forwards the panel's reads, edits and requests to the effect. Values, edits and idle need only
 * the base effect, while gestures and window size need the VST 2 extensions and become the
 * effect's requests to the host. A null effect reads 0 and sends nothing.
 */
#include "formats/vst2/editor/effect_parameter_port.h"

#include "formats/vst2/shell/audio_effect_x.h"

namespace {

// Null for a null effect or one that is not an AudioEffectX, so gestures then send nothing and
// size requests answer false.
AudioEffectX* asAudioEffectX(AudioEffect* effect) {
    return dynamic_cast<AudioEffectX*>(effect);
}

} // namespace

float EffectParameterPort::value(int index) {
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

void EffectParameterPort::beginGesture(int index) {
    if (AudioEffectX* target = asAudioEffectX(effect)) {
        target->beginEdit(index);
    }
}

void EffectParameterPort::endGesture(int index) {
    if (AudioEffectX* target = asAudioEffectX(effect)) {
        target->endEdit(index);
    }
}

void EffectParameterPort::performEdit(int index, float value) {
    if (effect != nullptr) {
        effect->setParameterAutomated(index, value);
    }
}

bool EffectParameterPort::canRequestSize() {
    AudioEffectX* target = asAudioEffectX(effect);
    char text[] = "sizeWindow";
    return target != nullptr && target->canHostDo(text) != 0;
}

bool EffectParameterPort::requestSize(int width, int height) {
    AudioEffectX* target = asAudioEffectX(effect);
    return target != nullptr && target->sizeWindow(width, height);
}

void EffectParameterPort::idle() {
    if (effect != nullptr) {
        effect->masterIdle();
    }
}
