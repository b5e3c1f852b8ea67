// What an instance costs a host: the entry point, effOpen and effClose, timed
// for the built module beside a DPF plug-in from Debian's dpf-plugins-vst
// when one is installed, loaded the same way. Repetitions are interleaved
// and the ratio printed at the end compares the fastest repetition of each.
// The heap_per_instance counter is the heap 16 live instances keep, each.
#include "hosting/vst2/hosting.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// DPF plug-ins of the dpf-plugins-vst package, the first one installed is used.
constexpr const char* kReferencePlugins[] = {"/usr/lib/vst/PingPongPan-vst.so",
                                             "/usr/lib/vst/AmplitudeImposer-vst.so",
                                             "/usr/lib/vst/3BandEQ-vst.so"};

AEffect* createAndOpen(const hosting::PluginModule& module) {
    AEffect* effect = module.entry()(&hosting::quietHostCallback);
    if (effect != nullptr) {
        effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    }
    return effect;
}

void close(AEffect* effect) {
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

std::int64_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// Heap per live instance: 16 made after a first one, measured together.
double heapPerInstance(const hosting::PluginModule& module) {
    constexpr int kLive = 16;
    AEffect* first = createAndOpen(module);
    std::array<AEffect*, kLive> live{};
    const std::int64_t before = heapInUse();
    for (AEffect*& effect : live) {
        effect = createAndOpen(module);
    }
    const std::int64_t after = heapInUse();
    for (AEffect* effect : live) {
        if (effect != nullptr) {
            close(effect);
        }
    }
    if (first != nullptr) {
        close(first);
    }
    return static_cast<double>(after - before) / kLive;
}

void instanceLifecycle(benchmark::State& state, const hosting::PluginModule* module) {
    for (auto _ : state) {
        AEffect* effect = createAndOpen(*module);
        if (effect == nullptr) {
            state.SkipWithError("the entry point answered null");
            break;
        }
        close(effect);
    }
    state.counters["heap_per_instance"] = heapPerInstance(*module);
}

// The console report (without colours, counters as columns), plus the
// fastest repetition and the heap of each benchmark.
class FastestReporter : public benchmark::ConsoleReporter {
public:
    FastestReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            auto [entry, added] = fastest.try_emplace(name, run.GetAdjustedRealTime());
            if (!added) {
                entry->second = std::min(entry->second, run.GetAdjustedRealTime());
            }
            if (auto counter = run.counters.find("heap_per_instance");
                counter != run.counters.end()) {
                heap[name] = counter->second.value;
            }
        }
    }
    std::map<std::string, double> fastest; // ns per instance
    std::map<std::string, double> heap;    // bytes per live instance
};

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto tarvokin = hosting::PluginModule::load(TARVOKIN_MODULE_PATH, &error);
    if (!tarvokin) {
        std::fprintf(stderr, "cannot load %s: %s\n", TARVOKIN_MODULE_PATH, error.c_str());
        return 1;
    }
    std::unique_ptr<hosting::PluginModule> reference;
    for (const char* path : kReferencePlugins) {
        if ((reference = hosting::PluginModule::load(path, &error))) {
            break;
        }
    }
    benchmark::RegisterBenchmark("instance/tarvokin", instanceLifecycle, tarvokin.get())
        ->Unit(benchmark::kNanosecond);
    if (reference) {
        benchmark::RegisterBenchmark("instance/dpf", instanceLifecycle, reference.get())
            ->Unit(benchmark::kNanosecond);
    }

    // Interleaved repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    const bool chosen = std::any_of(args.begin() + 1, args.end(), [](const char* arg) {
        return std::string(arg).rfind("--benchmark_repetitions", 0) == 0;
    });
    if (!chosen) {
        args.push_back(repetitions);
        args.push_back(interleave);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.fastest.find("instance/tarvokin");
    const auto theirs = reporter.fastest.find("instance/dpf");
    if (ours == reporter.fastest.end()) {
        return 0;
    }
    std::printf("\nconstruct + effOpen + effClose (fastest repetition), heap per live instance:\n"
                "  tarvokin  %8.0f ns  %8.0f bytes\n",
                ours->second, reporter.heap["instance/tarvokin"]);
    if (!reference || theirs == reporter.fastest.end()) {
        std::printf("  (no DPF plug-in installed to compare with)\n");
        return 0;
    }
    std::printf("  dpf       %8.0f ns  %8.0f bytes  %s\n"
                "  ratio tarvokin / dpf: time %.2f\n",
                theirs->second, reporter.heap["instance/dpf"], reference->path().c_str(),
                ours->second / theirs->second);
    return 0;
}
