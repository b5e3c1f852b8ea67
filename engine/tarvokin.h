// Tarvokin: the effect object. It owns the program bank, the current parameter
// set and the gate state, and answers every host call of its instance.
#pragma once

#include "engine/gate_advance.h"
#include "engine/parameter_block.h"
#include "engine/step_start_rule.h"
#include "host/audio_effect_x.h"

#include <atomic>
#include <cstdint>

struct GateBlockValues;
struct GateChannels;
struct GateRun;
struct StepPlace;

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
    struct GateSnapshot {
        double stepLength;
        double rampSampleRate;
        double gain;
        double declickTime;
        double rampIncrement;
        double rampTarget;
        double stepLevel;
        bool stepLegato;
    };
    GateSnapshot gateSnapshot() const;

private:
    // Discards an object whose bank could not be allocated.
    friend AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

    // Creates the editor, which attaches itself; without one the effect still works.
    void attachEditor();
    // The record of the current program, or null while there is no bank.
    TarvokinProgram* currentProgramRecord();
    // Writes the stored form of one host value into a program record and the current set.
    void storeParameter(ParameterBlock& record, VstInt32 index, float value);

    // The gate over frames begin..end-1 of a block, sample by sample from the
    // given position: the reference for every other way of running a block.
    // Answers the position after the last of them.
    double processSamples(GateRun& run, GateBlockValues block, double position, GateChannels io,
                          int begin, int end);
    // The same block in runs: positions in closed form, the step tests only
    // where a start or a close can fall, the gain applied to whole runs. Its
    // output is the per-sample loop's, bit for bit. Answers the position
    // after the block's last sample.
    double processInRuns(GateRun& run, const GateBlockValues& block, double position,
                         const GateChannels& io, int frames);
    // The start and close tests of one sample at the given place on the grid.
    // Answers whether the sample started a step.
    bool stepTests(GateRun& run, const GateBlockValues& block, StepPlace place);

    TarvokinProgram* programs;
    // One version per program name: names are read and renamed from any
    // host thread (see versioned_name.h).
    std::atomic<std::uint32_t> programNameVersions[kNumPrograms] = {};
    ParameterBlock currentSet;

    // Gate state. stepLength, declickTime and rampSampleRate are written from
    // the host's UI thread and read by the audio thread (relaxed atomics); the
    // rest belongs to the audio thread. alignas keeps atomic_ref legal on
    // 32-bit targets, where doubles are otherwise 4-byte aligned in records.
    alignas(8) double stepLength;
    alignas(8) double rampSampleRate;
    alignas(8) double gain;
    alignas(8) double declickTime;
    alignas(8) double rampIncrement;
    alignas(8) double rampTarget;
    alignas(8) double stepLevel;
    bool stepLegato;
    // Tempo of the last time record with a finite one; blocks without a usable
    // record run as a stopped transport at this tempo. Audio thread only.
    double lastHostTempo = 120.0;
    // The last block's advance per sample and what it was computed from.
    // Audio thread only.
    AdvanceMemo blockAdvance;
    // Which step started last and where the last block ended, so that every
    // step starts once on a host's rounded positions. Audio thread only.
    StepStartRule stepStarts;
};
