// The gate's processing through the built module, as a host calls it, beside
// the LV2 plug-in's run (its own position between events, as LV2 hosts run
// it), a literal per-sample transcription of the gate (the tests' reference
// model) and a bare stereo gain loop over the same buffers, in blocks of 32,
// 512 and 4096 frames, for three settings. At the end it prints, per setting
// and block size, the time per stereo frame of each (the minimum over the
// repetitions) and the ratios to the gain loop, and of the LV2 run to the
// VST 2.4 processing, measured in the same run.
//
// With TARVOKIN_BENCH_BEFORE set to another build of the module (an earlier
// version, say), that module runs beside the gate at block sizes 1 to 8192
// and the table adds the ratio of the two.
#include "bench/lv2_instance.h"
#include "hosting/vst2/hosting.h"
#include "tests/gate/gate_reference_model.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTempo = 120.0;

struct Setting {
    const char* name;
    std::vector<std::pair<int, float>> parameters; // on top of the default program
};

const std::vector<Setting>& settings() {
    static const std::vector<Setting> all = {
        {"default", {}},
        {"mix0.4-out0.8", {{36, 0.4f}, {37, 0.8f}}},
        {"declick-off", {{34, 0.0f}}},
    };
    return all;
}

// The four channels in one allocation, each 64-byte aligned and a different
// quarter of a page apart: where a channel starts in memory then cannot change
// the measurement. A load whose address matches a pending store's in the low
// 12 bits (4K aliasing) stalls, and heap placement that varies from run to run
// would otherwise make the 4096-frame figures of every loop jump between runs.
struct StereoBuffers {
    static constexpr std::size_t kPage = 4096;
    explicit StereoBuffers(int frames)
        : stride((static_cast<std::size_t>(frames) * sizeof(float) + kPage - 1) / kPage * kPage +
                 kPage / 4),
          storage(4 * stride / sizeof(float) + kPage / sizeof(float)) {
        const auto base = reinterpret_cast<std::uintptr_t>(storage.data());
        float* first = reinterpret_cast<float*>((base + kPage - 1) / kPage * kPage);
        for (int channel = 0; channel < 4; ++channel) {
            channels[channel] = first + channel * (stride / sizeof(float));
        }
        in[0] = channels[0];
        in[1] = channels[1];
        out[0] = channels[2];
        out[1] = channels[3];
        std::mt19937 random(3);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (int i = 0; i < frames; ++i) {
            left()[i] = noise(random);
            right()[i] = noise(random);
        }
    }
    float* left() { return channels[0]; }
    float* right() { return channels[1]; }
    float* outLeft() { return channels[2]; }
    float* outRight() { return channels[3]; }

    std::size_t stride; // bytes from one channel to the next
    std::vector<float> storage;
    float* channels[4];
    float* in[2];
    float* out[2];
};

void finish(StereoBuffers& buffers) {
    benchmark::DoNotOptimize(buffers.outLeft());
    benchmark::DoNotOptimize(buffers.outRight());
    benchmark::ClobberMemory();
}

double beatsPerBlock(int frames) {
    return frames * kTempo / (60.0 * kSampleRate);
}

std::unique_ptr<hosting::HostedPlugin> openPlugin(hosting::PluginModule& module,
                                                  const Setting& setting, int frames) {
    std::string error;
    auto plugin = hosting::HostedPlugin::create(module, {}, &error);
    if (!plugin) {
        return nullptr;
    }
    plugin->open();
    for (const auto& [index, value] : setting.parameters) {
        plugin->setParameter(index, value);
    }
    plugin->prepareToPlay(kSampleRate, frames);
    plugin->state().timeInfo.tempo = kTempo;
    return plugin;
}

// A module's processReplacing on a playing transport that moves on by each
// block, as a host's does.
void moduleProcessing(benchmark::State& state, const std::string& path, const Setting& setting,
                      int frames) {
    std::string error;
    auto module = hosting::PluginModule::load(path, &error);
    if (!module) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto plugin = openPlugin(*module, setting, frames);
    if (!plugin) {
        state.SkipWithError("no instance");
        return;
    }
    StereoBuffers buffers(frames);
    for (auto _ : state) {
        plugin->processReplacing(buffers.in, buffers.out, frames);
        plugin->state().timeInfo.ppqPos += beatsPerBlock(frames);
        finish(buffers);
    }
    plugin->close();
}

// The LV2 plug-in's run: one time:Position at the start, as hosts send it,
// then blocks with empty sequences while its own position runs on.
void lv2Processing(benchmark::State& state, const Setting& setting, int frames) {
    StereoBuffers buffers(frames);
    std::string error;
    auto plugin = BenchLv2Instance::open(TARVOKIN_LV2_DSP_PATH, kSampleRate, &error);
    if (!plugin) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const auto& [index, value] : setting.parameters) {
        plugin->setHostValue(index, value);
    }
    plugin->connectAudio(buffers.in, buffers.out);
    plugin->sendPosition(0.0, kTempo);
    for (auto _ : state) {
        plugin->run(frames);
        finish(buffers);
    }
}

// The literal per-sample gate, with the setting's parameters read from the
// module so both run the same values.
void literalProcessing(benchmark::State& state, const Setting& setting, int frames) {
    std::string error;
    auto module = hosting::PluginModule::load(TARVOKIN_MODULE_PATH, &error);
    if (!module) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto plugin = openPlugin(*module, setting, frames);
    GateReferenceModel model;
    for (int index = 0; index < 38; ++index) {
        model.setParameter(index, plugin->getParameter(index));
    }
    model.resume(static_cast<float>(kSampleRate));
    plugin->close();
    StereoBuffers buffers(frames);
    VstTimeInfo time = hosting::defaultTimeInfo();
    time.tempo = kTempo;
    time.flags = kVstPpqPosValid | kVstTempoValid | kVstTransportPlaying;
    for (auto _ : state) {
        model.process(&time, buffers.left(), buffers.right(), buffers.outLeft(), buffers.outRight(),
                      frames);
        time.ppqPos += beatsPerBlock(frames);
        finish(buffers);
    }
}

// The floor: both channels scaled by one gain, nothing else, in the vector
// form the compiler gives it (the benchmark is built with -O3).
void scaleStereo(const float* __restrict left, const float* __restrict right,
                 float* __restrict outLeft, float* __restrict outRight, int frames, float gain) {
    for (int i = 0; i < frames; ++i) {
        outLeft[i] = left[i] * gain;
        outRight[i] = right[i] * gain;
    }
}

void bareGain(benchmark::State& state, int frames) {
    StereoBuffers buffers(frames);
    float gain = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gain);
        scaleStereo(buffers.left(), buffers.right(), buffers.outLeft(), buffers.outRight(), frames,
                    gain);
        finish(buffers);
    }
}

const char* beforeModule() {
    const char* path = std::getenv("TARVOKIN_BENCH_BEFORE");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// Benchmarks are named kind/setting/frames (the gain loop: gain/-/frames).
void registerAll() {
    const std::vector<int> tableSizes = {32, 512, 4096};
    for (int frames : tableSizes) {
        benchmark::RegisterBenchmark(("gain/-/" + std::to_string(frames)).c_str(),
                                     [frames](benchmark::State& s) { bareGain(s, frames); });
    }
    for (const Setting& setting : settings()) {
        for (int frames : tableSizes) {
            const std::string suffix =
                std::string("/") + setting.name + "/" + std::to_string(frames);
            benchmark::RegisterBenchmark(("gate" + suffix).c_str(), [&setting, frames](auto& s) {
                moduleProcessing(s, TARVOKIN_MODULE_PATH, setting, frames);
            });
            benchmark::RegisterBenchmark(("literal" + suffix).c_str(), [&setting, frames](auto& s) {
                literalProcessing(s, setting, frames);
            });
            benchmark::RegisterBenchmark(("lv2" + suffix).c_str(), [&setting, frames](auto& s) {
                lv2Processing(s, setting, frames);
            });
        }
    }
    const char* before = beforeModule();
    if (before == nullptr) {
        return;
    }
    const std::vector<int> sweepSizes = {1,   2,   3,   7,    16,   32,   64,  100,
                                         256, 512, 999, 1024, 2048, 4096, 8192};
    for (const Setting& setting : settings()) {
        for (int frames : sweepSizes) {
            const std::string suffix =
                std::string("/") + setting.name + "/" + std::to_string(frames);
            if (std::find(tableSizes.begin(), tableSizes.end(), frames) == tableSizes.end()) {
                benchmark::RegisterBenchmark(
                    ("gate" + suffix).c_str(), [&setting, frames](auto& s) {
                        moduleProcessing(s, TARVOKIN_MODULE_PATH, setting, frames);
                    });
            }
            benchmark::RegisterBenchmark(("before" + suffix).c_str(),
                                         [&setting, frames, before](auto& s) {
                                             moduleProcessing(s, before, setting, frames);
                                         });
        }
    }
}

// Keeps the fastest repetition of every benchmark, in ns per stereo frame,
// and prints the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.benchmark_name();
            const double frames = std::stod(name.substr(name.rfind('/') + 1));
            const double perFrame = run.GetAdjustedCPUTime() / frames;
            const auto found = fastestPerFrame.find(name);
            fastestPerFrame[name] =
                found == fastestPerFrame.end() ? perFrame : std::min(found->second, perFrame);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nns per stereo frame, fastest repetition; ratios against the bare gain "
                    "loop of the same block size\n");
        std::printf("%-14s %6s %8s %8s %8s %8s %10s %13s %9s %11s\n", "setting", "frames", "gain",
                    "gate", "lv2", "literal", "gate/gain", "literal/gain", "lv2/gate",
                    "gate/before");
        for (const Setting& setting : settings()) {
            for (int frames : sizes()) {
                print(setting.name, frames);
            }
        }
    }

private:
    std::vector<int> sizes() const {
        std::vector<int> found;
        for (const auto& [name, time] : fastestPerFrame) {
            const int frames = std::stoi(name.substr(name.rfind('/') + 1));
            if (name.rfind("gate/", 0) == 0 &&
                std::find(found.begin(), found.end(), frames) == found.end()) {
                found.push_back(frames);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    double time(const std::string& kind, const std::string& setting, int frames) const {
        const auto found =
            fastestPerFrame.find(kind + "/" + setting + "/" + std::to_string(frames));
        return found == fastestPerFrame.end() ? 0.0 : found->second;
    }

    void print(const std::string& setting, int frames) const {
        const double gain = time("gain", "-", frames);
        const double gate = time("gate", setting, frames);
        const double literal = time("literal", setting, frames);
        const double lv2 = time("lv2", setting, frames);
        const double before = time("before", setting, frames);
        if (gate == 0.0) {
            return;
        }
        auto ratio = [](double a, double b) { return b > 0.0 && a > 0.0 ? a / b : 0.0; };
        std::printf("%-14s %6d %8.3f %8.3f %8.3f %8.3f %10.2f %13.2f %9.2f %11.2f\n",
                    setting.c_str(), frames, gain, gate, lv2, literal, ratio(gate, gain),
                    ratio(literal, gain), ratio(lv2, gate), ratio(gate, before));
    }

    std::map<std::string, double> fastestPerFrame;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
