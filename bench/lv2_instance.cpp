/*
 * Loads an LV2 binary with dlopen, takes its first descriptor and instantiates it with a URID map
 * as its only feature. Each control port is connected to a float in a vector the instance owns.
 * open must succeed before any other call, and connectAudio must point the audio ports at buffers
 * before run. sendPosition writes one time:Position event into the atom buffer, which run hands to
 * the plug-in once and then resets to an empty sequence. The destructor deactivates and cleans up
 * the handle before it closes the library.
 */
#include "bench/lv2_instance.h"

#include "core/panel_terms.h"
#include "core/parameter_ids.h"
#include "formats/lv2/bundle_identity.h"

#include <dlfcn.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

std::unique_ptr<BenchLv2Instance> BenchLv2Instance::open(const std::string& path, double sampleRate,
                                                         std::string* error) {
    // The instance exists before any check, so on each early return its destructor closes whatever
    // was already opened.
    std::unique_ptr<BenchLv2Instance> instance(new BenchLv2Instance);
    // RTLD_NOW resolves every symbol at load, so a missing one fails here and not in the middle of
    // a run; RTLD_LOCAL keeps the binary's symbols out of the global namespace.
    instance->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (instance->library == nullptr) {
        *error = dlerror();
        return nullptr;
    }
    using Entry = const LV2_Descriptor* (*)(std::uint32_t);
    auto entry = reinterpret_cast<Entry>(dlsym(instance->library, "lv2_descriptor"));
    // Only index 0 is asked for, so a binary holding several plug-ins is opened as its first one.
    instance->descriptor = entry != nullptr ? entry(0) : nullptr;
    if (instance->descriptor == nullptr) {
        *error = path + " has no LV2 descriptor";
        return nullptr;
    }
    LV2_Feature mapFeature{LV2_URID__map, instance->map.map()};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    // The bundle path given is empty, and the features array ends with the null entry the LV2 API
    // requires.
    instance->handle =
        instance->descriptor->instantiate(instance->descriptor, sampleRate, "", features);
    if (instance->handle == nullptr) {
        *error = "instantiate failed";
        return nullptr;
    }
    // The vector is sized once and never resized afterwards, so the addresses handed to
    // connect_port stay valid for the instance's life.
    instance->controls.assign(kNumLv2Ports, 0.0f);
    instance->controls[kPortEnabled] = 1.0f;
    for (int index = 0; index < kNumParams; ++index) {
        instance->controls[parameterPort(index)] = static_cast<float>(defaultInPanelTerms(index));
    }
    for (std::uint32_t port = kPortEnabled; port < kNumLv2Ports; ++port) {
        instance->descriptor->connect_port(instance->handle, port, &instance->controls[port]);
    }
    // The atom port reads the forge buffer, which starts zeroed until sendPosition fills it.
    instance->descriptor->connect_port(instance->handle, kPortSongPosition, instance->atoms);
    // Activation comes only after every port has been connected.
    instance->descriptor->activate(instance->handle);
    return instance;
}

BenchLv2Instance::~BenchLv2Instance() {
    // A null handle means instantiate never succeeded, so neither deactivate nor cleanup may be
    // called.
    if (handle != nullptr) {
        descriptor->deactivate(handle);
        descriptor->cleanup(handle);
    }
    if (library != nullptr) {
        dlclose(library);
    }
}

void BenchLv2Instance::setHostValue(int index, float hostValue) {
    // The host value is converted to the port's panel terms before it is stored; the plug-in reads
    // it on the next run.
    controls[parameterPort(index)] = static_cast<float>(panelTermsFromHostValue(index, hostValue));
}

void BenchLv2Instance::connectAudio(float* const* inputs, float* const* outputs) {
    // Channel 0 is left and 1 is right, each an offset from the left port.
    for (std::uint32_t channel = 0; channel < 2; ++channel) {
        descriptor->connect_port(handle, kPortInputLeft + channel, inputs[channel]);
        descriptor->connect_port(handle, kPortOutputLeft + channel, outputs[channel]);
    }
}

void BenchLv2Instance::sendPosition(double quarterNotes, double tempo) {
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, map.map());
    // Each call rebuilds the 1024-byte buffer from its start, replacing any event not yet run.
    lv2_atom_forge_set_buffer(&forge, atoms, sizeof atoms);
    LV2_Atom_Forge_Frame sequence;
    // The single event sits at frame 0, so the position holds from the first sample of the next
    // run.
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    lv2_atom_forge_frame_time(&forge, 0);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge, &object, 0, map(LV2_TIME__Position));
    lv2_atom_forge_key(&forge, map(LV2_TIME__bar));
    lv2_atom_forge_long(&forge, 0);
    lv2_atom_forge_key(&forge, map(LV2_TIME__barBeat));
    lv2_atom_forge_float(&forge, static_cast<float>(quarterNotes));
    lv2_atom_forge_key(&forge, map(LV2_TIME__beatUnit));
    lv2_atom_forge_int(&forge, 4);
    lv2_atom_forge_key(&forge, map(LV2_TIME__beatsPerBar));
    lv2_atom_forge_float(&forge, 1e9f); // one long bar: barBeat is the position
    lv2_atom_forge_key(&forge, map(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, static_cast<float>(tempo));
    lv2_atom_forge_key(&forge, map(LV2_TIME__speed));
    // A speed of 1 tells the plug-in the transport is rolling.
    lv2_atom_forge_float(&forge, 1.0f);
    lv2_atom_forge_pop(&forge, &object);
    lv2_atom_forge_pop(&forge, &sequence);
    eventPending = true;
}

void BenchLv2Instance::run(std::uint32_t frames) {
    descriptor->run(handle, frames);
    if (eventPending) {
        // Later runs get an empty sequence, as a host sends between changes.
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atoms);
        // The size now covers only the sequence body header, so the atom keeps its sequence type
        // but holds no events.
        sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
        eventPending = false;
    }
}
