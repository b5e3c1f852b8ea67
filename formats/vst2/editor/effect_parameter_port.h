// EffectParameterPort: the panel's parameter port over a VST 2.4 effect. The
// panel reads the effect's values and sends its edits as automated changes;
// gestures, the window size and idle time go to the host as the effect's
// requests. A null effect answers 0 and false and sends nothing.
#pragma once

#include "core/panel/parameter_port.h"

class AudioEffect;

class EffectParameterPort : public ParameterPort {
public:
    explicit EffectParameterPort(AudioEffect* effect) : effect(effect) {}

    // The effect's getParameter.
    float value(int index) override;
    // audioMasterBeginEdit and audioMasterEndEdit.
    void beginGesture(int index) override;
    void endGesture(int index) override;
    // The effect's setParameterAutomated: stored through its setParameter,
    // then reported to the host (audioMasterAutomate).
    void performEdit(int index, float value) override;
    // audioMasterCanDo "sizeWindow", then audioMasterSizeWindow.
    bool canRequestSize() override;
    bool requestSize(int width, int height) override;
    // audioMasterIdle.
    void idle() override;

private:
    AudioEffect* effect;
};
