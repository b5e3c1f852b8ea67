// Tarvokin: the effect object. It owns the program bank, the current parameter
// set and the gate state, and answers every host call of its instance.
#pragma once

#include "core/gate.h"
#include "formats/vst2/plugin/tarvokin_program.h"
#include "formats/vst2/shell/audio_effect_x.h"

#include <atomic>
#include <cstdint>

class Tarvokin : public AudioEffectX {
public:
    explicit Tarvokin(audioMasterCallback audioMaster);
    ~Tarvokin() override;

    void resume() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;

    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;

    // Sets stepLength from the current noteValue by the note table.
    void updateStepLength();

    // A consistent-enough copy of the gate state, for tests and tools.
    using GateSnapshot = ::GateSnapshot;
    GateSnapshot gateSnapshot() const;

private:
    // Discards an object whose bank could not be allocated.
    friend AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

    // Creates the editor, which attaches itself; without one the effect still works.
    void attachEditor();
    // The record of the current program, or null while there is no bank.
    TarvokinProgram* currentProgramRecord();

    TarvokinProgram* programs;
    // One version per program name: names are read and renamed from any
    // host thread (see versioned_name.h).
    std::atomic<std::uint32_t> programNameVersions[kNumPrograms] = {};
    ParameterBlock currentSet;

    // The gate's state: stepLength, rampSampleRate, gain, declickTime,
    // rampIncrement, rampTarget, stepLevel and stepLegato, in that order.
    Gate gate;
};
