// One idle round of many editor windows on one thread: N windows of the
// plug-in's X11 window backend (the path every editor's idle takes: the
// frame's idle pass calls pollEvents), children of one host window on a
// private Xvfb server, each idled once per round in the order they were
// opened. Two loads, posted from the host's connection before each round:
//
//   round/events-for-one/N  16 exposes for the window idled last
//   round/event-for-each/N  one expose for every window
//
// Each round must deliver exactly the events posted. Wall-clock time, since
// much of an idle is waiting for the server. At the end the table gives, per
// load, the fastest repetition of each N, its ratio to the smallest N
// measured in the same run and the time per window idled. N is 10, 100 and
// 1000, or the counts TARVOKIN_BENCH_WINDOWS lists ("10,1000,10000").
// clang-format off
#include "tests/x11/xvfb_server.h"
// clang-format on

#include "gui/posix/x11_connection.h"
#include "gui/posix/x11_window.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEventsForOne = 16;
constexpr int kSide = 8; // each window's size: the picture behind it stays small

// Counts what the backend delivers.
class CountingSink final : public FrameEventSink {
public:
    void onMouseDown(CPoint, long) override { ++events; }
    bool onWheel(CPoint, float) override {
        ++events;
        return true;
    }
    int onKeyDown(CKeyCode&) override {
        ++events;
        return -1;
    }
    int onKeyUp(CKeyCode&) override {
        ++events;
        return -1;
    }
    void onPaint(const CRect&) override { ++events; }

    long events = 0;
};

Display* gHost = nullptr; // the host's own connection, as a host has one

// N backends in one mapped host window, their first events taken.
class OpenWindows {
public:
    explicit OpenWindows(int count) {
        parent = XCreateSimpleWindow(gHost, DefaultRootWindow(gHost), 0, 0, 64, 64, 0, 0, 0);
        XMapWindow(gHost, parent);
        XSync(gHost, False);
        for (int i = 0; i < count; ++i) {
            auto backend = X11WindowBackend::create(parent, {0, 0, kSide, kSide}, sink);
            if (backend == nullptr) {
                break;
            }
            windows.push_back(std::move(backend));
        }
        settle();
        idleRound();
        sink.events = 0;
    }
    ~OpenWindows() {
        windows.clear();
        XDestroyWindow(gHost, parent);
        XSync(gHost, False);
    }

    bool complete(int count) const { return static_cast<int>(windows.size()) == count; }

    void post(std::size_t index, int count) {
        XEvent expose{};
        expose.xexpose.type = Expose;
        expose.xexpose.window = windows[index]->window();
        expose.xexpose.width = kSide;
        expose.xexpose.height = kSide;
        for (int i = 0; i < count; ++i) {
            XSendEvent(gHost, windows[index]->window(), False, ExposureMask, &expose);
        }
    }
    std::size_t size() const { return windows.size(); }

    // Every event posted so far has reached the plug-in's connection.
    void settle() {
        XSync(gHost, False);
        if (Display* own = x11::currentDisplay()) {
            x11::X11ErrorTrap trap(own);
            XSync(own, False);
        }
    }

    void idleRound() {
        for (auto& window : windows) {
            window->pollEvents();
        }
    }

    CountingSink sink;

private:
    Window parent = 0;
    std::vector<std::unique_ptr<X11WindowBackend>> windows;
};

template <typename Post>
void idleRounds(benchmark::State& state, Post post, long expected) {
    const int count = static_cast<int>(state.range(0));
    OpenWindows open(count);
    if (!open.complete(count)) {
        state.SkipWithError("the windows could not all be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        post(open);
        open.settle();
        open.sink.events = 0;
        state.ResumeTiming();
        open.idleRound();
        if (open.sink.events != expected) {
            state.SkipWithError("a round did not deliver exactly the events posted");
            break;
        }
    }
}

void eventsForOne(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    idleRounds(
        state, [count](OpenWindows& open) { open.post(count - 1, kEventsForOne); }, kEventsForOne);
}

void eventForEach(benchmark::State& state) {
    idleRounds(
        state,
        [](OpenWindows& open) {
            for (std::size_t i = 0; i < open.size(); ++i) {
                open.post(i, 1);
            }
        },
        state.range(0));
}

// The console report, then the growth table from the fastest repetitions.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.benchmark_name();
            const std::string load = name.substr(0, name.find('/', name.find('/') + 1));
            const int windows = std::stoi(name.substr(load.size() + 1));
            const double time = run.GetAdjustedRealTime(); // µs
            auto [entry, added] = fastest[load].try_emplace(windows, time);
            if (!added) {
                entry->second = std::min(entry->second, time);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\none idle round, fastest repetition; growth against the smallest N\n");
        std::printf("%-22s %7s %12s %9s %9s %14s\n", "load", "windows", "round µs", "ratio",
                    "N ratio", "µs per window");
        for (const auto& [load, byWindows] : fastest) {
            const auto& [smallest, reference] = *byWindows.begin();
            for (const auto& [windows, time] : byWindows) {
                std::printf("%-22s %7d %12.1f %9.2f %9.1f %14.2f\n", load.c_str(), windows, time,
                            time / reference, static_cast<double>(windows) / smallest,
                            time / windows);
            }
        }
    }

private:
    std::map<std::string, std::map<int, double>> fastest;
};

// The window counts to measure.
std::vector<int> windowCounts() {
    std::vector<int> counts;
    const char* listed = std::getenv("TARVOKIN_BENCH_WINDOWS");
    for (const char* next = listed; next != nullptr && *next != '\0';) {
        char* end = nullptr;
        const long count = std::strtol(next, &end, 10);
        if (end == next) {
            break;
        }
        if (count > 0 && count <= 100000) {
            counts.push_back(static_cast<int>(count));
        }
        next = *end == ',' ? end + 1 : end;
    }
    if (counts.empty()) {
        counts = {10, 100, 1000};
    }
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    auto server = x11test::XvfbServer::start();
    if (server == nullptr) {
        std::fprintf(stderr, "Xvfb is not installed or did not start\n");
        return 1;
    }
    gHost = XOpenDisplay(nullptr);
    if (gHost == nullptr) {
        std::fprintf(stderr, "cannot connect to %s\n", server->name().c_str());
        return 1;
    }
    for (auto* bench : {benchmark::RegisterBenchmark("round/events-for-one", eventsForOne),
                        benchmark::RegisterBenchmark("round/event-for-each", eventForEach)}) {
        for (const int count : windowCounts()) {
            bench->Arg(count);
        }
        bench->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    XCloseDisplay(gHost);
    return 0;
}
