// The LV2 plug-in in-process as a host drives it: instantiation, control
// ports in the panel's terms, processing in place and the bypass fade.
#include "formats/lv2/tarvokin_lv2.h"
#include "tests/lv2/urid_map.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 44100.0;

class Lv2Fixture {
public:
    Lv2Fixture() {
        plugin.reset(TarvokinLv2::create(kRate, features));
        for (std::uint32_t port = kPortEnabled; port < kNumLv2Ports; ++port) {
            controls[port] = std::numeric_limits<float>::quiet_NaN(); // defaults
            plugin->connectPort(port, &controls[port]);
        }
        controls[kPortEnabled] = 1.0f;
        plugin->connectPort(kPortSongPosition, atoms);
        emptySequence();
    }

    // The next run starts rolling at beat 0, 120 bpm, 4/4.
    void startRolling() {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, map.map());
        lv2_atom_forge_set_buffer(&forge, atoms, sizeof atoms);
        LV2_Atom_Forge_Frame sequence, object;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        lv2_atom_forge_frame_time(&forge, 0);
        lv2_atom_forge_object(&forge, &object, 0, map(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, map(LV2_TIME__barBeat));
        lv2_atom_forge_float(&forge, 0.0f);
        lv2_atom_forge_key(&forge, map(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, 120.0f);
        lv2_atom_forge_key(&forge, map(LV2_TIME__speed));
        lv2_atom_forge_float(&forge, 1.0f);
        lv2_atom_forge_pop(&forge, &object);
        lv2_atom_forge_pop(&forge, &sequence);
    }

    void emptySequence() {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, map.map());
        lv2_atom_forge_set_buffer(&forge, atoms, sizeof atoms);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        lv2_atom_forge_pop(&forge, &sequence);
    }

    // Runs frames of a constant 0.5 through separate buffers, or in place;
    // answers the left output.
    std::vector<float> run(std::uint32_t frames, bool inPlace = false) {
        std::vector<float> inL(frames, 0.5f), inR(frames, 0.5f), outL(frames), outR(frames);
        float* out[] = {inPlace ? inL.data() : outL.data(), inPlace ? inR.data() : outR.data()};
        plugin->connectPort(kPortInputLeft, inL.data());
        plugin->connectPort(kPortInputRight, inR.data());
        plugin->connectPort(kPortOutputLeft, out[0]);
        plugin->connectPort(kPortOutputRight, out[1]);
        plugin->run(frames);
        emptySequence();
        return inPlace ? inL : outL;
    }

    float& control(int index) { return controls[parameterPort(index)]; }

    TestUridMap map;
    LV2_Feature mapFeature{LV2_URID__map, map.map()};
    const LV2_Feature* features[2] = {&mapFeature, nullptr};
    std::unique_ptr<TarvokinLv2> plugin;
    float controls[kNumLv2Ports] = {};
    alignas(8) std::uint8_t atoms[512] = {};
};

// On a thread of its own, so the step generator starts at its first draw.
template <typename Body>
auto onFreshThread(Body body) {
    decltype(body()) result;
    std::thread([&] { result = body(); }).join();
    return result;
}

TEST(Lv2Plugin, InstantiatesOnlyAtAUsableSampleRate) {
    for (double rate : {0.0, -44100.0, std::nan(""), static_cast<double>(INFINITY)}) {
        EXPECT_EQ(TarvokinLv2::create(rate, nullptr), nullptr) << rate;
    }
    std::unique_ptr<TarvokinLv2> plugin(TarvokinLv2::create(48000.0, nullptr));
    EXPECT_NE(plugin, nullptr);
}

TEST(Lv2Plugin, InPlaceGivesTheSameOutputAsSeparateBuffers) {
    auto render = [](bool inPlace) {
        return onFreshThread([inPlace] {
            Lv2Fixture host;
            host.control(kParamDuration) = 60.0f;
            host.startRolling();
            std::vector<float> all;
            for (int block = 0; block < 12; ++block) {
                const std::vector<float> out = host.run(1000, inPlace);
                all.insert(all.end(), out.begin(), out.end());
            }
            return all;
        });
    };
    const std::vector<float> separate = render(false);
    EXPECT_EQ(render(true), separate);
    // Gated on the 1/16 grid of 5512.5 samples: open, then closed.
    EXPECT_EQ(separate[1000], 0.5f);
    EXPECT_EQ(separate[6000], 0.0f);
}

TEST(Lv2Plugin, ControlPortsSpeakThePanelsTerms) {
    Lv2Fixture host;
    host.control(kParamOutput) = 50.0f; // 50 %
    host.control(kParamGateOff) = 0.0f; // Mix 0 %: the closed gate passes everything
    host.control(kParamDeclick) = 0.0f; // no ramps
    host.control(kParamStep) = 3.4f;    // 3 steps
    host.startRolling();
    const std::vector<float> out = host.run(100);
    for (float sample : out) {
        ASSERT_EQ(sample, 0.25f);
    }
    // A port the host disconnects reads as its default: Output 100 %.
    host.plugin->connectPort(parameterPort(kParamOutput), nullptr);
    EXPECT_EQ(host.run(10)[5], 0.5f);
}

TEST(Lv2Plugin, BypassFadesToTheInputOverTheDeclickTimeAndBack) {
    Lv2Fixture host;
    host.control(kParamGateOff) = 100.0f;
    host.control(kParamProbability) = 0.0f; // every step closed: the gate is silent
    host.startRolling();
    EXPECT_EQ(host.run(500)[499], 0.0f);
    host.controls[kPortEnabled] = 0.0f;
    const std::vector<float> fading = host.run(500);
    EXPECT_GT(fading[0], 0.0f);
    EXPECT_LT(fading[200], 0.5f);
    EXPECT_EQ(fading[220], 0.5f); // 5 ms at 44.1 kHz
    EXPECT_EQ(host.run(100)[50], 0.5f);
    host.controls[kPortEnabled] = 1.0f;
    const std::vector<float> back = host.run(500);
    EXPECT_LT(back[0], 0.5f);
    EXPECT_EQ(back[220], 0.0f);
    // With declick off the switch is immediate.
    host.control(kParamDeclick) = 0.0f;
    host.controls[kPortEnabled] = 0.0f;
    EXPECT_EQ(host.run(10)[0], 0.5f);
}

} // namespace
