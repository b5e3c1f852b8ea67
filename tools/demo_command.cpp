// tarvokin demo: a few bars of a built-in pad, written dry and through the
// plug-in with its factory settings, which show what the gate does.
#include "core/factory_presets.h"
#include "tools/audio_file.h"
#include "tools/command.h"
#include "tools/render_session.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>
#include <thread>

namespace tarvokin {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kTempo = 120.0;
constexpr int kBeats = 16; // four bars of 4/4

struct Stereo {
    std::vector<float> left, right;
};

// A sustained A minor 9 chord of soft saw-like voices, each channel slightly
// detuned from the other, fading in and out.
Stereo synthesizePad() {
    const double notes[] = {110.0, 130.81, 164.81, 196.0, 246.94};
    const int frames = static_cast<int>(kBeats * 60.0 / kTempo * kSampleRate);
    Stereo pad{std::vector<float>(frames), std::vector<float>(frames)};
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float>& out = channel == 0 ? pad.left : pad.right;
        const double detune = channel == 0 ? 0.9985 : 1.0015;
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            double sample = 0.0;
            for (double note : notes) {
                for (int harmonic = 1; harmonic <= 6; ++harmonic) {
                    sample +=
                        std::sin(2.0 * std::numbers::pi * note * detune * harmonic * t) / harmonic;
                }
            }
            const double fadeIn = std::min(1.0, t / 0.4);
            const double fadeOut = std::min(1.0, (frames - i) / (0.6 * kSampleRate));
            out[i] = static_cast<float>(0.09 * sample * fadeIn * fadeOut);
        }
    }
    return pad;
}

void writeStereo(const std::string& path, const Stereo& audio) {
    AudioWriter writer(path, kSampleRate);
    writer.write(audio.left.data(), audio.right.data(), static_cast<int>(audio.left.size()));
    writer.commit();
}

std::string takeFile(const FactoryPreset& take) {
    return std::string(take.symbol) + ".wav";
}

// The take's settings from the default program, as host values.
Stereo renderTake(const std::string& plugin, const FactoryPreset& take, const Stereo& dry) {
    RenderSettings settings;
    settings.pluginPath = plugin;
    settings.tempo = kTempo;
    if (!namesLv2Plugin(plugin)) {
        settings.program = 0; // an LV2 instance starts at the defaults
    }
    settings.panelSettings.assign(take.settings.begin(), take.settings.end());
    RenderSession session(settings, kSampleRate);
    Stereo wet = dry;
    const int total = static_cast<int>(dry.left.size());
    for (int start = 0; start < total; start += session.blockSize()) {
        const int frames = std::min(session.blockSize(), total - start);
        session.process(dry.left.data() + start, dry.right.data() + start, wet.left.data() + start,
                        wet.right.data() + start, frames);
    }
    return wet;
}

} // namespace

int runDemo(std::span<const std::string> args) {
    const Options options(args, kDemoOptions);
    if (options.positional().size() > 1) {
        throw UsageError("takes at most one folder");
    }
    const std::filesystem::path folder =
        options.positional().empty() ? "demo-out" : options.positional().front();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    }
    const std::string plugin = pluginPath(options);

    const Stereo dry = synthesizePad();
    // Every take is rendered before anything is written, so a plug-in that
    // fails leaves no half-filled folder.
    // Each take on a thread of its own, as a host's audio thread: its step
    // draws start afresh whichever format plays it and however the plug-in
    // is loaded, so every take is the same in both formats.
    std::vector<Stereo> wet;
    for (const FactoryPreset& take : factoryPresets()) {
        std::exception_ptr failure;
        std::thread([&] {
            try {
                wet.push_back(renderTake(plugin, take, dry));
            } catch (...) {
                failure = std::current_exception();
            }
        }).join();
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    const auto report = [](const std::filesystem::path& path, const char* what) {
        std::printf("wrote %-34s %s\n", path.string().c_str(), what);
    };
    writeStereo((folder / "dry.wav").string(), dry);
    report(folder / "dry.wav", "the input: four bars of a sustained A minor 9 pad");
    for (std::size_t i = 0; i < wet.size(); ++i) {
        const FactoryPreset& take = factoryPresets()[i];
        writeStereo((folder / takeFile(take)).string(), wet[i]);
        report(folder / takeFile(take), take.description);
    }
    std::printf("%d bars at %.0f bpm, %d Hz, through %s\n", kBeats / 4, kTempo, kSampleRate,
                plugin.c_str());
    return 0;
}

} // namespace tarvokin
