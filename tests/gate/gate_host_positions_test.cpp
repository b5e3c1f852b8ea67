// The gate on the song positions real hosts report: rounded to a beat grid,
// jittered either way, with loops, relocations and a stop. Every step that
// starts inside a stretch of playing starts exactly once, with one draw, and
// the plug-in does exactly what the reference model does.
#include "core/note_table.h"
#include "hosting/vst2/transport.h"
#include "tests/gate/gate_harness.h"
#include "tests/gate/gate_reference_model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// How a host reports positions, and the song's rate, blocks and tempo.
struct HostShape {
    int note;
    int grid;      // divisions per beat; 0: exact
    double jitter; // frames either way
    int sampleRate;
    int blockSize;
    double tempo;
};

// Where a stretch of playing lies among the rendered samples.
struct PlayedStretch {
    std::int64_t firstSample;
    std::int64_t samples;
    double startBeat;
};

struct HostSong {
    GateScenario scenario;
    std::vector<PlayedStretch> played;
    double stepLength;
    double samplesPerBeat;
};

// Steps closer than this to a stretch's ends may or may not start there (the
// host's position of a fresh block decides); all others must start once.
constexpr double kEdgeBeats = 1.0 / 64.0;

// Plays from beat 3, loops back to beat 3, jumps to beat 1000.37 (off every
// grid), stops for three blocks and starts again at beat 17; each stretch of
// playing lasts a few steps, more of the short notes.
HostSong hostSong(const HostShape& shape, const std::array<float, kGateParams>& values,
                  GateSignal signal) {
    HostSong song;
    song.stepLength = kNoteStepLength[shape.note];
    song.samplesPerBeat = 60.0 * shape.sampleRate / shape.tempo;
    const double stepFrames = song.stepLength * song.samplesPerBeat;
    const int steps = std::clamp(static_cast<int>(40000 / stepFrames), 3, 24);
    const auto playedFrames = static_cast<std::int64_t>(steps * stepFrames);
    const struct {
        double startBeat;
        std::int64_t frames;
        bool playing;
    } stretches[] = {
        {3.0, playedFrames, true},     {3.0, playedFrames, true},
        {1000.37, playedFrames, true}, {0.0, 3LL * shape.blockSize, false},
        {17.0, playedFrames, true},
    };
    song.scenario.values = values;
    song.scenario.values[33] = noteValue(shape.note);
    song.scenario.sampleRate = shape.sampleRate;
    song.scenario.signal = signal;
    std::int64_t done = 0;
    std::uint32_t seed = 1;
    for (const auto& stretch : stretches) {
        hosting::Transport transport{
            shape.tempo,  stretch.startBeat, stretch.playing, static_cast<double>(shape.sampleRate),
            shape.jitter, shape.grid,        seed++};
        for (std::int64_t offset = 0; offset < stretch.frames; offset += shape.blockSize) {
            GateBlock block;
            block.frames =
                static_cast<int>(std::min<std::int64_t>(shape.blockSize, stretch.frames - offset));
            block.tempo = shape.tempo;
            block.playing = stretch.playing;
            block.ppqPos = hosting::timeInfoAt(transport, offset).ppqPos;
            song.scenario.blocks.push_back(block);
        }
        if (stretch.playing) {
            song.played.push_back({done, stretch.frames, stretch.startBeat});
        }
        done += stretch.frames;
    }
    return song;
}

// The absolute steps that lie wholly inside a played stretch, away from its
// ends, with the sample on which each starts (by the exact positions).
std::map<std::int64_t, std::int64_t> innerSteps(const HostSong& song, const PlayedStretch& s) {
    const double endBeat = s.startBeat + static_cast<double>(s.samples) / song.samplesPerBeat;
    std::map<std::int64_t, std::int64_t> steps;
    auto n = static_cast<std::int64_t>(std::ceil((s.startBeat + kEdgeBeats) / song.stepLength));
    for (; (n + 1) * song.stepLength <= endBeat - kEdgeBeats; ++n) {
        steps[n] =
            s.firstSample + std::llround((n * song.stepLength - s.startBeat) * song.samplesPerBeat);
    }
    return steps;
}

// Checks the model's starts: within each played stretch no step twice, and
// every inner step once.
void expectEachStepStartsOnce(const HostSong& song, const GateReferenceModel& model) {
    for (const PlayedStretch& stretch : song.played) {
        std::map<std::int64_t, int> count;
        for (const ModelStepStart& start : model.starts) {
            if (start.sample >= stretch.firstSample &&
                start.sample < stretch.firstSample + stretch.samples) {
                ++count[start.step];
            }
        }
        for (const auto& [step, times] : count) {
            EXPECT_EQ(times, 1) << "step " << step << " of the stretch from beat "
                                << stretch.startBeat;
        }
        for (const auto& [step, sample] : innerSteps(song, stretch)) {
            EXPECT_EQ(count[step], 1) << "step " << step << " at sample " << sample;
        }
    }
}

// Every note value on every grid; jitter on half of them, so that each note
// and each grid gets both; sample rates, block sizes and tempi in turn.
std::vector<HostShape> hostShapes() {
    const int grids[] = {0, 960, 1920, 3840};
    const int rates[] = {44100, 48000, 96000};
    const int blocks[] = {64, 128, 256, 512, 1024, 2048, 4096};
    const double tempi[] = {120.0, 97.0, 140.0, 174.0};
    std::vector<HostShape> shapes;
    int i = 0;
    for (int note = 0; note < kNumNoteValues; ++note) {
        for (int g = 0; g < 4; ++g) {
            const double jitter = (note + g) % 2 == 1 ? 6.5 : 0.0;
            shapes.push_back(
                {note, grids[g], jitter, rates[i % 3], blocks[i % 7], tempi[(i / 3) % 4]});
            ++i;
        }
    }
    return shapes;
}

std::string describe(const HostShape& shape) {
    return "note " + std::to_string(shape.note) + ", grid " + std::to_string(shape.grid) +
           ", jitter " + std::to_string(shape.jitter) + ", " + std::to_string(shape.sampleRate) +
           " Hz, blocks of " + std::to_string(shape.blockSize) + ", " +
           std::to_string(shape.tempo) + " bpm";
}

// 16 steps, full mix, output 1, declick off: the output shows the gate as it is.
std::array<float, kGateParams> plainGate(float duration) {
    std::array<float, kGateParams> values = defaultProgramValues();
    values[32] = stepCountValue(16);
    values[34] = 0.0f;
    values[35] = duration;
    return values;
}

// The song of every host shape through the plug-in and through the model:
// the two agree bit for bit and start each step once. Then innerStep sees the
// output at every step that lies inside a stretch of playing: the step's
// absolute number, the sample it starts on and its length in samples.
using InnerStepCheck = std::function<void(const GateOutput& out, std::int64_t step,
                                          std::int64_t firstSample, double stepFrames)>;
void playOnEveryHostShape(const std::array<float, kGateParams>& values, GateSignal signal,
                          const InnerStepCheck& innerStep) {
    for (const HostShape& shape : hostShapes()) {
        SCOPED_TRACE(describe(shape));
        const HostSong song = hostSong(shape, values, signal);
        GateReferenceModel model;
        const GateOutput expected = renderModel(song.scenario, model);
        const GateOutput out = renderPlugin(song.scenario);
        if (!sameSamples(out, expected)) {
            ADD_FAILURE() << sameSamples(out, expected).message();
            continue;
        }
        expectEachStepStartsOnce(song, model);
        for (const PlayedStretch& stretch : song.played) {
            for (const auto& [step, sample] : innerSteps(song, stretch)) {
                innerStep(out, step, sample, song.stepLength * song.samplesPerBeat);
            }
        }
    }
}

TEST(GateHostPositions, EveryStepOpensOnceOnRoundedAndJitteredPositions) {
    std::array<float, kGateParams> values = plainGate(0.5f);
    std::fill(values.begin(), values.begin() + 16, 1.0f);
    playOnEveryHostShape(
        values, GateSignal::ones,
        [](const GateOutput& out, std::int64_t step, std::int64_t first, double stepFrames) {
            const auto open = static_cast<std::size_t>(first + stepFrames / 4);
            const auto closed = static_cast<std::size_t>(first + stepFrames * 3 / 4);
            EXPECT_EQ(out.left[open], 1.0f) << "step " << step << " did not open";
            EXPECT_EQ(out.left[closed], 0.0f) << "step " << step << " did not close";
        });
}

TEST(GateHostPositions, OffStepsNeverOpenOnRoundedAndJitteredPositions) {
    std::array<float, kGateParams> values = plainGate(1.0f); // open until the next step
    for (int step = 0; step < 16; ++step) {
        values[step] = step % 2 == 0 ? 1.0f : 0.0f;
    }
    playOnEveryHostShape(
        values, GateSignal::ones,
        [](const GateOutput& out, std::int64_t step, std::int64_t first, double stepFrames) {
            const auto middle = static_cast<std::size_t>(first + stepFrames / 2);
            EXPECT_EQ(out.left[middle], step % 2 == 0 ? 1.0f : 0.0f) << "step " << step;
        });
}

// With chances between 0 and 1 every draw shows in the output: the plug-in
// draws exactly where the model does, once per step.
TEST(GateHostPositions, DrawsMatchTheModelOnRoundedAndJitteredPositions) {
    std::array<float, kGateParams> values = plainGate(0.5f);
    for (int step = 0; step < 16; ++step) {
        values[step] = 0.5f;
        values[16 + step] = step % 5 == 0 ? 1.0f : 0.0f;
    }
    values[34] = 1.0f;
    playOnEveryHostShape(values, GateSignal::noise, [](auto&&...) {});
}

// Exact positions: the rule "phase below the advance" alone repeats a step
// where a start falls exactly on a sample and position += advance rounds
// below it twice, and misses one where the host's exact position lies a
// rounding past the accumulated one. These windows of a 1/32T song at 48 kHz
// and 120 bpm (16 steps, all chances 1, duration 0.5, declick on) hold such
// events; each is played from a block boundary with the time records the
// whole song gives there. The plug-in starts every step once, and sounds like
// the plain rule everywhere except in the steps that rule missed.
TEST(GateHostPositions, ExactPositionsDifferFromThePlainRuleOnlyWhereItFails) {
    const struct {
        int blockSize;
        std::int64_t eventStep; // a step at which the plain rule fails
    } windows[] = {{32, 2125}, {32, 4000}, {32, 9875}, {32, 12000}, {64, 8000}, {512, 13875}};
    constexpr int kRate = 48000;
    constexpr double kStepFrames = 0.083333 * kRate / 2.0;
    std::array<float, kGateParams> values = defaultProgramValues();
    std::fill(values.begin(), values.begin() + 16, 1.0f);
    values[32] = stepCountValue(16);
    values[33] = noteValue(7);
    values[35] = 0.5f;
    int repeats = 0;
    int misses = 0;
    for (const auto& window : windows) {
        SCOPED_TRACE(testing::Message()
                     << "blocks of " << window.blockSize << " around step " << window.eventStep);
        const auto eventFrame = static_cast<std::int64_t>(window.eventStep * kStepFrames);
        const std::int64_t first = (eventFrame - 4000) / window.blockSize * window.blockSize;
        GateScenario scenario;
        scenario.values = values;
        scenario.sampleRate = kRate;
        scenario.signal = GateSignal::ones;
        const hosting::Transport transport{120.0, 0.0, true, kRate};
        for (std::int64_t frame = first; frame < first + 8000; frame += window.blockSize) {
            GateBlock block;
            block.frames = window.blockSize;
            block.ppqPos = hosting::timeInfoAt(transport, frame).ppqPos;
            scenario.blocks.push_back(block);
        }

        GateReferenceModel plain;
        plain.literal = true;
        const GateOutput plainOut = renderModel(scenario, plain);
        GateReferenceModel model;
        const GateOutput out = renderModel(scenario, model);
        ASSERT_TRUE(sameSamples(renderPlugin(scenario), out));

        std::map<std::int64_t, int> plainCount;
        for (const ModelStepStart& start : plain.starts) {
            ++plainCount[start.step];
        }
        std::vector<std::int64_t> missed;
        const std::int64_t firstStep = plain.starts.front().step;
        const std::int64_t lastStep = plain.starts.back().step;
        for (std::int64_t step = firstStep; step <= lastStep; ++step) {
            repeats += std::max(plainCount[step] - 1, 0);
            if (plainCount[step] == 0) {
                missed.push_back(step);
            }
        }
        misses += static_cast<int>(missed.size());
        EXPECT_TRUE(plainCount[window.eventStep] != 1) << "the window shows no event";

        ASSERT_EQ(model.starts.size(), static_cast<std::size_t>(lastStep - firstStep + 1));
        for (std::size_t i = 0; i < model.starts.size(); ++i) {
            EXPECT_EQ(model.starts[i].step, firstStep + static_cast<std::int64_t>(i));
        }
        for (std::size_t i = 0; i < out.left.size(); ++i) {
            if (out.left[i] == plainOut.left[i]) {
                continue;
            }
            const std::int64_t step =
                static_cast<std::int64_t>((first + static_cast<std::int64_t>(i)) / kStepFrames);
            ASSERT_TRUE(std::find(missed.begin(), missed.end(), step) != missed.end())
                << "sample " << i << " of step " << step << " differs";
        }
    }
    EXPECT_GT(repeats, 0);
    EXPECT_GT(misses, 0);
}

} // namespace
