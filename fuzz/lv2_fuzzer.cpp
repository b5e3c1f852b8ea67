// libFuzzer target: the LV2 plug-in in-process, driven as a host could drive
// it: instantiated at any sample rate, any port left unconnected, control
// ports at any float, and atom sequences on the song-position port that are
// either forged time:Position events with any keys, value types, values and
// frames, or raw bytes behind any declared size within the port's buffer.
// Every output sample must be finite.
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/tarvokin_lv2.h"
#include "tests/lv2/urid_map.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Upper bound on frames per run call and the length of every audio buffer, so run is never asked
// for more samples than a buffer holds.
constexpr std::uint32_t kMaxFrames = 1024;
constexpr std::size_t kAtomCapacity = 2048;

// Keys picked for object properties; atom:Int is a type URI rather than a time property, so
// objects can also carry a key the plugin has no use for.
const char* const kTimeKeys[] = {LV2_TIME__bar,
                                 LV2_TIME__barBeat,
                                 LV2_TIME__beatUnit,
                                 LV2_TIME__beatsPerBar,
                                 LV2_TIME__beatsPerMinute,
                                 LV2_TIME__speed,
                                 LV2_TIME__frame,
                                 LV2_ATOM__Int};

// Case 5 writes a one-character string, a non-numeric value under any key, so numeric and
// non-numeric values can reach the same time key.
void forgeValue(LV2_Atom_Forge& forge, FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        lv2_atom_forge_float(&forge, input.ConsumeFloatingPoint<float>());
        break;
    case 1:
        lv2_atom_forge_double(&forge, input.ConsumeFloatingPoint<double>());
        break;
    case 2:
        lv2_atom_forge_int(&forge, input.ConsumeIntegral<std::int32_t>());
        break;
    case 3:
        lv2_atom_forge_long(&forge, input.ConsumeIntegral<std::int64_t>());
        break;
    case 4:
        lv2_atom_forge_bool(&forge, input.ConsumeBool());
        break;
    default:
        lv2_atom_forge_string(&forge, "x", 1);
        break;
    }
}

// A well-formed sequence of time:Position events, in any order of frames.
void forgeSequence(std::uint8_t* buffer, TestUridMap& map, FuzzedDataProvider& input) {
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, map.map());
    lv2_atom_forge_set_buffer(&forge, buffer, kAtomCapacity);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    // At most 6 events of at most 7 keys, each property a key plus a 16-byte padded value, is 6 ×
    // (8 + 16 + 7 × 24) + 16 = 1168 bytes, within kAtomCapacity.
    const int events = input.ConsumeIntegralInRange(0, 6);
    for (int e = 0; e < events; ++e) {
        // Times from -4 to 1100 fall before zero, past any frame count and in no order, so the
        // plugin meets negative, late and unsorted events.
        lv2_atom_forge_frame_time(&forge, input.ConsumeIntegralInRange<std::int64_t>(-4, 1100));
        LV2_Atom_Forge_Frame object;
        // Half the objects are atom:Tuple rather than time:Position, so objects of the wrong type
        // are mixed in.
        lv2_atom_forge_object(&forge, &object, 0,
                              map(input.ConsumeBool() ? LV2_TIME__Position : LV2_ATOM__Tuple));
        const int keys = input.ConsumeIntegralInRange(0, 7);
        for (int k = 0; k < keys; ++k) {
            lv2_atom_forge_key(&forge, map(input.PickValueInArray(kTimeKeys)));
            forgeValue(forge, input);
        }
        lv2_atom_forge_pop(&forge, &object);
    }
    lv2_atom_forge_pop(&forge, &sequence);
}

// Raw bytes behind a sequence header that claims any size the buffer holds.
void rawSequence(std::uint8_t* buffer, TestUridMap& map, FuzzedDataProvider& input) {
    auto* atom = reinterpret_cast<LV2_Atom_Sequence*>(buffer);
    // Copied after the 8-byte header, so the sequence body's unit and pad fields come from the
    // input too; short input leaves the zeroed tail as it is.
    const std::vector<std::uint8_t> bytes =
        input.ConsumeBytes<std::uint8_t>(kAtomCapacity - sizeof(LV2_Atom));
    if (!bytes.empty()) {
        std::memcpy(buffer + sizeof(LV2_Atom), bytes.data(), bytes.size());
    }
    atom->atom.type = map(LV2_ATOM__Sequence);
    // The declared size does not depend on how many bytes were copied, but at most 2048 - 8 = 2040
    // it never reaches past the buffer.
    atom->atom.size = input.ConsumeIntegralInRange<std::uint32_t>(
        0, static_cast<std::uint32_t>(kAtomCapacity - sizeof(LV2_Atom)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    TestUridMap map;
    LV2_Feature mapFeature{LV2_URID__map, map.map()};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    // Usual rates plus zero, negative, NaN, infinite and tiny ones; the other branch takes any
    // double.
    const double rates[] = {44100.0,  48000.0, 96000.0,  8000.0, 0.0,
                            -44100.0, NAN,     INFINITY, 1e-300};
    const double rate =
        input.ConsumeBool() ? input.PickValueInArray(rates) : input.ConsumeFloatingPoint<double>();
    std::unique_ptr<TarvokinLv2> plugin(
        TarvokinLv2::create(rate, input.ConsumeBool() ? features : nullptr));
    if (plugin == nullptr) {
        // Even 1e-300 and a null feature list must give an instance.
        if (rate > 0.0 && std::isfinite(rate)) {
            __builtin_trap(); // a usable rate must instantiate
        }
        return 0;
    }

    // Ports below 4 are audio; the 0.25 fill keeps every input finite, so a non-finite sample
    // found later came from the plugin.
    std::vector<float> audio[4];
    for (auto& channel : audio) {
        channel.assign(kMaxFrames, 0.25f);
    }
    float controls[kNumLv2Ports] = {};
    // LV2 atoms must be 64-bit aligned.
    alignas(8) static std::uint8_t atoms[kAtomCapacity];
    for (std::uint32_t port = 0; port < kNumLv2Ports; ++port) {
        // One port in eight on average stays unconnected.
        if (input.ConsumeIntegralInRange(0, 7) == 0) {
            continue; // left unconnected
        }
        void* where = port < 4                    ? static_cast<void*>(audio[port].data())
                      : port == kPortSongPosition ? static_cast<void*>(atoms)
                                                  : static_cast<void*>(&controls[port]);
        plugin->connectPort(port, where);
    }
    // In place now and then: outputs on the input buffers.
    if (input.ConsumeBool()) {
        // This connects the outputs even where the loop above left them unconnected.
        plugin->connectPort(kPortOutputLeft, audio[0].data());
        plugin->connectPort(kPortOutputRight, audio[1].data());
    }

    // Each pass runs one block and consumes at least one byte, so the loop ends.
    while (input.remaining_bytes() > 0) {
        for (int changes = input.ConsumeIntegralInRange(0, 4); changes > 0; --changes) {
            // Slots of audio or atom ports are not read by the plugin, so writes there change
            // nothing.
            controls[input.ConsumeIntegralInRange<std::uint32_t>(kPortEnabled, kNumLv2Ports - 1)] =
                input.ConsumeFloatingPoint<float>();
        }
        // Cleared every block so bytes of the last block's sequence cannot show through.
        std::memset(atoms, 0, sizeof atoms);
        if (input.ConsumeBool()) {
            forgeSequence(atoms, map, input);
        } else {
            rawSequence(atoms, map, input);
        }
        const std::uint32_t frames = input.ConsumeIntegralInRange<std::uint32_t>(0, kMaxFrames);
        plugin->run(frames);
        // Only the first frames samples of each buffer are checked; in place, inputs and outputs
        // are the same samples.
        for (const auto& channel : audio) {
            for (std::uint32_t i = 0; i < frames; ++i) {
                if (!std::isfinite(channel[i])) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
