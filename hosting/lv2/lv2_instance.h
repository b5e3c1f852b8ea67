// One running instance of an LV2 plug-in, driven the way a host drives it:
// every control input connected to a value the instance holds (at the port's
// default until set), every atom port to a buffer of its own, the audio ports
// to the caller's buffers at each run.
//
// Threads: create, set controls and apply presets on one thread, run on
// another if you like, but not at the same time (LV2's instantiation and
// audio classes; controls are plain floats the plug-in reads in run).
#pragma once

#include "hosting/lv2/lv2_plugin.h"
#include "hosting/lv2/urid_map.h"

#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct LilvInstanceImpl LilvInstance;

namespace hosting {

// An atom port's buffer: 8-byte aligned, capacity bytes including the atom
// header.
struct AtomBuffer {
    std::vector<std::uint64_t> words;
    void* data() { return words.data(); }
    std::uint32_t capacity() const {
        return static_cast<std::uint32_t>(words.size() * sizeof(std::uint64_t));
    }
};

class Lv2Instance {
public:
    static std::unique_ptr<Lv2Instance> create(const Lv2Plugin& plugin, double sampleRate,
                                               std::string* error);

    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;
    ~Lv2Instance(); // deactivates and frees the plug-in instance

    const Lv2Plugin& plugin() const { return owner; }
    double sampleRate() const { return rate; }
    UridMap& urids() { return uridMap; }

    // A control input's value in the port's own terms, by symbol or index.
    // False for a port that is no control input.
    bool setControl(std::string_view symbol, float value);
    bool setControl(std::uint32_t index, float value);
    std::optional<float> control(std::string_view symbol) const;
    // Sets the control inputs a preset (one of plugin().presets()) stores.
    bool applyPreset(const std::string& presetUri, std::string* error);

    // The buffer of an atom input: events written here are read by the next
    // run, which consumes them (afterwards it holds an empty sequence).
    // Null for a port that is no atom input.
    AtomBuffer* atomInput(std::uint32_t index);

    std::uint32_t audioInputs() const { return static_cast<std::uint32_t>(audioIn.size()); }
    std::uint32_t audioOutputs() const { return static_cast<std::uint32_t>(audioOut.size()); }
    // Connects the audio inputs and outputs, in port order, to these buffers
    // (audioInputs() and audioOutputs() of them, frames samples each) and runs.
    void run(const float* const* inputs, float* const* outputs, std::uint32_t frames);

    // For hosts that misbehave on purpose: connect any port to any memory
    // (null disconnects it) and run with the connections as they are.
    void connectPort(std::uint32_t index, void* data);
    void runConnected(std::uint32_t frames);

private:
    Lv2Instance(const Lv2Plugin& plugin, double sampleRate);
    void connectOwnBuffers();
    void resetAtomBuffers();

    const Lv2Plugin& owner;
    double rate;
    UridMap uridMap;
    LV2_Feature mapFeature;
    LV2_Feature unmapFeature;
    const LV2_Feature* features[3];
    LV2_URID sequenceType;
    LV2_URID chunkType;
    LilvInstance* instance = nullptr;
    std::vector<float> controls;         // by port index; control ports only
    std::vector<AtomBuffer> atomBuffers; // by port index; atom ports only
    std::vector<std::uint32_t> audioIn;  // port indices
    std::vector<std::uint32_t> audioOut;
};

} // namespace hosting
