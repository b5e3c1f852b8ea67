/*
 * Creates and drives one LV2 plug-in instance through lilv. The private constructor lays out
 * storage indexed by port: a float per control port, preset to its default, an 8-byte-aligned
 * buffer per atom port, and lists of audio port indices. create then instantiates the plug-in with
 * this object's URID map and unmap features, connects the control and atom ports once, and
 * activates it. setControl and applyPreset write into the floats the plug-in reads at its next
 * run. run binds the caller's audio buffers on each call, and after every run the atom buffers are
 * reset.
 */
#include "hosting/lv2/lv2_instance.h"

#include <cmath>
#include <cstring>
#include <lilv/lilv.h>
#include <lv2/atom/util.h>

namespace hosting {
namespace {

// Room for many events per block; more when the port asks for it.
constexpr std::uint32_t kAtomBufferBytes = 16384;

} // namespace

// The instance is built in two steps so the port storage exists before lilv instantiates the
// plug-in. On failure the unique_ptr destroys the object with instance still null, so the
// destructor skips deactivation.
std::unique_ptr<Lv2Instance> Lv2Instance::create(const Lv2Plugin& plugin, double sampleRate,
                                                 std::string* error) {
    std::unique_ptr<Lv2Instance> made(new Lv2Instance(plugin, sampleRate));
    // The null-terminated features array hands the plug-in this object's own UridMap, so the URIDs
    // it maps agree with sequenceType, chunkType and the preset types mapped here.
    made->instance = lilv_plugin_instantiate(plugin.lilvPlugin(), sampleRate, made->features);
    if (made->instance == nullptr) {
        if (error != nullptr) {
            *error = "the LV2 plug-in " + plugin.uri() + " refused an instance at " +
                     std::to_string(sampleRate) + " Hz";
        }
        return nullptr;
    }
    // The addresses connected here stay valid because controls and atomBuffers are sized once in
    // the constructor and never resized.
    made->connectOwnBuffers();
    lilv_instance_activate(made->instance);
    return made;
}

// Members initialize in declaration order, and uridMap is declared before the two features and the
// two URIDs, which all rely on it.
Lv2Instance::Lv2Instance(const Lv2Plugin& plugin, double sampleRate)
    : owner(plugin), rate(sampleRate), mapFeature{LV2_URID__map, uridMap.mapFeature()},
      unmapFeature{LV2_URID__unmap, uridMap.unmapFeature()}, features{&mapFeature, &unmapFeature,
                                                                      nullptr},
      sequenceType(uridMap.map(LV2_ATOM__Sequence)), chunkType(uridMap.map(LV2_ATOM__Chunk)) {
    const std::vector<Lv2Port>& ports = plugin.ports();
    // One float per port, so any port index can be used directly; entries for non-control ports
    // stay 0 and are never connected.
    controls.assign(ports.size(), 0.0f);
    atomBuffers.resize(ports.size());
    for (const Lv2Port& port : ports) {
        switch (port.kind) {
        case Lv2PortKind::audio:
            (port.input ? audioIn : audioOut).push_back(port.index);
            break;
        case Lv2PortKind::control:
            // A port without a default starts at its minimum, or 0.
            controls[port.index] = !std::isnan(port.defaultValue) ? port.defaultValue
                                   : !std::isnan(port.minimum)    ? port.minimum
                                                                  : 0.0f;
            break;
        case Lv2PortKind::atom:
            // 16384 bytes as 2048 uint64_t words, which gives the 8-byte alignment atoms need.
            atomBuffers[port.index].words.assign(kAtomBufferBytes / sizeof(std::uint64_t), 0);
            break;
        case Lv2PortKind::other:
            break;
        }
    }
}

// Runs only when instantiation succeeded.
Lv2Instance::~Lv2Instance() {
    if (instance != nullptr) {
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
    }
}

void Lv2Instance::connectOwnBuffers() {
    for (const Lv2Port& port : owner.ports()) {
        if (port.kind == Lv2PortKind::control) {
            lilv_instance_connect_port(instance, port.index, &controls[port.index]);
        } else if (port.kind == Lv2PortKind::atom) {
            lilv_instance_connect_port(instance, port.index, atomBuffers[port.index].data());
        }
    }
    resetAtomBuffers();
}

// Called after connecting and after every run, so each run begins with fresh atom headers.
void Lv2Instance::resetAtomBuffers() {
    for (const Lv2Port& port : owner.ports()) {
        if (port.kind != Lv2PortKind::atom) {
            continue;
        }
        AtomBuffer& buffer = atomBuffers[port.index];
        auto* atom = static_cast<LV2_Atom_Sequence*>(buffer.data());
        if (port.input) {
            // An empty sequence, as a host hands in a block without events.
            atom->atom = {static_cast<std::uint32_t>(sizeof(LV2_Atom_Sequence_Body)), sequenceType};
            atom->body = {0, 0};
        } else {
            // An output gets the room it may fill, as a chunk.
            atom->atom = {buffer.capacity() - static_cast<std::uint32_t>(sizeof(LV2_Atom)),
                          chunkType};
        }
    }
}

// Unknown symbols give false.
bool Lv2Instance::setControl(std::string_view symbol, float value) {
    const Lv2Port* port = owner.port(symbol);
    return port != nullptr && setControl(port->index, value);
}

bool Lv2Instance::setControl(std::uint32_t index, float value) {
    const std::vector<Lv2Port>& ports = owner.ports();
    // Control outputs are refused as well, because the plug-in writes those.
    if (index >= ports.size() || ports[index].kind != Lv2PortKind::control || !ports[index].input) {
        return false;
    }
    controls[index] = value;
    return true;
}

// Unlike setControl, this does not check direction, so it also returns control outputs as the
// plug-in left them after the last run.
std::optional<float> Lv2Instance::control(std::string_view symbol) const {
    const Lv2Port* port = owner.port(symbol);
    if (port == nullptr || port->kind != Lv2PortKind::control) {
        return std::nullopt;
    }
    return controls[port->index];
}

bool Lv2Instance::applyPreset(const std::string& presetUri, std::string* error) {
    LilvWorld* world = owner.world();
    LilvNode* preset = lilv_new_uri(world, presetUri.c_str());
    if (preset == nullptr) {
        if (error != nullptr) {
            *error = "not a URI: " + presetUri;
        }
        return false;
    }
    lilv_world_load_resource(world, preset);
    LilvState* state = lilv_state_new_from_world(world, uridMap.mapFeature(), preset);
    lilv_node_free(preset);
    if (state == nullptr) {
        if (error != nullptr) {
            *error = "no preset " + presetUri + " for " + owner.uri();
        }
        return false;
    }
    // The callback is a captureless lambda so it converts to a C function pointer; everything it
    // needs travels through Target as the data pointer.
    struct Target {
        Lv2Instance* instance;
        LV2_URID floatType, doubleType, intType, longType;
    } target{this, uridMap.map(LV2_ATOM__Float), uridMap.map(LV2_ATOM__Double),
             uridMap.map(LV2_ATOM__Int), uridMap.map(LV2_ATOM__Long)};
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* data, const void* value, std::uint32_t size,
           std::uint32_t type) {
            auto& to = *static_cast<Target*>(data);
            // Only values whose size matches the expected type are read, and memcpy reads them
            // without assuming value's alignment. Other types are ignored, and setControl skips
            // symbols that are not control inputs, so the result is true even when no control
            // changed.
            auto read = [&](auto sample) {
                if (size == sizeof sample) {
                    std::memcpy(&sample, value, sizeof sample);
                    to.instance->setControl(symbol, static_cast<float>(sample));
                }
            };
            if (type == to.floatType) {
                read(float{});
            } else if (type == to.doubleType) {
                read(double{});
            } else if (type == to.intType) {
                read(std::int32_t{});
            } else if (type == to.longType) {
                read(std::int64_t{});
            }
        },
        &target);
    lilv_state_free(state);
    return true;
}

AtomBuffer* Lv2Instance::atomInput(std::uint32_t index) {
    const std::vector<Lv2Port>& ports = owner.ports();
    if (index >= ports.size() || ports[index].kind != Lv2PortKind::atom || !ports[index].input) {
        return nullptr;
    }
    return &atomBuffers[index];
}

// inputs and outputs must hold audioInputs() and audioOutputs() pointers. They are reconnected on
// every call, so the caller's buffers may move between blocks.
void Lv2Instance::run(const float* const* inputs, float* const* outputs, std::uint32_t frames) {
    for (std::size_t i = 0; i < audioIn.size(); ++i) {
        // LV2 connects inputs through non-const pointers; the plug-in only reads them.
        lilv_instance_connect_port(instance, audioIn[i], const_cast<float*>(inputs[i]));
    }
    for (std::size_t i = 0; i < audioOut.size(); ++i) {
        lilv_instance_connect_port(instance, audioOut[i], outputs[i]);
    }
    runConnected(frames);
}

void Lv2Instance::connectPort(std::uint32_t index, void* data) {
    lilv_instance_connect_port(instance, index, data);
}

// The reset makes input events last for one run only and restores the output headers, which
// overwrites whatever the plug-in left in them.
void Lv2Instance::runConnected(std::uint32_t frames) {
    lilv_instance_run(instance, frames);
    resetAtomBuffers();
}

} // namespace hosting
