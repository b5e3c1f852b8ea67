// The LV2 plug-in: the core's gate behind LV2 ports. Control ports carry the
// parameters in the panel's terms; the song position comes from
// time:Position events and runs on between them; the host's bypass switch
// fades between the gate and the dry input over the declick time.
//
// Threads: instantiate and the destructor on the host's instantiation
// thread, connectPort and run on its audio thread (LV2's rules).
#pragma once

#include "core/gate.h"
#include "core/parameter_block.h"
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/song_position.h"
#include "formats/lv2/time_atoms.h"

#include <cstdint>
#include <lv2/core/lv2.h>

class TarvokinLv2 {
public:
    // Null for a sample rate that is not finite and positive.
    static TarvokinLv2* create(double sampleRate, const LV2_Feature* const* features);

    void connectPort(std::uint32_t port, void* data);
    void run(std::uint32_t frames);

private:
    TarvokinLv2(double sampleRate, const LV2_Feature* const* features);

    // Stores each parameter whose port value changed since the last run.
    void readParameterPorts();
    // Gates frames from..to-1 as one segment of the running song position.
    void runSegment(std::uint32_t from, std::uint32_t to);
    // The same through the bypass fade, in chunks that fit the dry copy.
    void runSegmentFading(std::uint32_t from, std::uint32_t to);
    void gateFrames(std::uint32_t from, std::uint32_t count);
    bool hostEnabled() const;
    // Whether the output needs the bypass fade: bypassed, or on the way.
    bool fading() const;

    double sampleRate;
    TimeUris uris;
    ParameterBlock currentSet;
    Gate gate;
    SongPosition song;

    const float* inputs[2] = {};
    float* outputs[2] = {};
    const LV2_Atom_Sequence* positionEvents = nullptr;
    const float* enabledPort = nullptr;
    // Never null: an unconnected port reads a NaN of the plug-in's own.
    const float* parameterPorts[kNumParams];
    // Whether the parameter ports are one array of floats, in port order.
    bool portsInOneArray = false;
    // The port values last stored; NaN-safe by comparing bits.
    std::uint32_t storedPortBits[kNumParams] = {};
    bool parametersStored = false;

    // The bypass fade: 0 runs the gate alone, 1 passes the input through.
    double dryAmount = 0.0;
    static constexpr std::uint32_t kChunk = 256;
    float dry[2][kChunk] = {};
};
