/*
 * Generates a deterministic input for each scenario and pushes it through the loaded plug-in and
 * through the reference model block by block, so tests can compare the two outputs. scenarioInput
 * is pure in the scenario's seed, which lets processScenario and renderModel each rebuild the same
 * input instead of sharing one. Both walk the block list with a running sample offset: they apply
 * the block's parameter changes first, then any new sample rate, then the time record, then the
 * audio. renderPlugin wraps processScenario in the instance's open, prepare, suspend and close
 * calls, and every instance comes from the one module that gateModule loads. sameSamples and
 * allClean then judge the rendered samples.
 */
#include "tests/gate/gate_harness.h"

#include "tests/gate/gate_reference_model.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <thread>

std::array<float, kGateParams> defaultProgramValues() {
    std::array<float, kGateParams> values{};
    for (int step = 0; step < 16; ++step) {
        values[step] = step % 2 == 0 ? 1.0f : 0.0f;
    }
    values[32] = stepCountValue(8);
    values[33] = noteValue(2);
    values[34] = 1.0f;
    values[35] = 1.0f;
    values[36] = 1.0f;
    values[37] = 1.0f;
    return values;
}

// Maps 1..16 linearly onto 0..1, for example 1 → 0, 8 → 7/15 ≈ 0.467, 16 → 1. The division is done
// in double and only then narrowed to float.
float stepCountValue(int steps) {
    return static_cast<float>((steps - 1) / 15.0);
}

// Maps 0..7 onto 0..1, for example 2 → 2/7 and 7 → 1.
float noteValue(int note) {
    return static_cast<float>(note / 7.0);
}

// Each block's position is startBeat plus the frames sent before it converted to beats,
// frames·tempo/(60·rate). For example, at 120 bpm and 44100 Hz the second block after 512 frames
// starts at 512·120/2646000 ≈ 0.0232 beats. Frames are summed in 64 bits so long songs cannot
// overflow.
std::vector<GateBlock> steadyBlocks(std::vector<int> sizes, double tempo, int sampleRate,
                                    double startBeat) {
    std::vector<GateBlock> blocks;
    std::int64_t frames = 0;
    for (int size : sizes) {
        GateBlock block;
        block.frames = size;
        block.tempo = tempo;
        block.ppqPos = startBeat + static_cast<double>(frames) * tempo / (60.0 * sampleRate);
        blocks.push_back(block);
        frames += size;
    }
    return blocks;
}

// The function-local static is initialised once, race-free, on first use and lives until the
// program exits. A load failure records the error and then aborts, because no gate test can run
// without the module.
hosting::PluginModule& gateModule() {
    static std::unique_ptr<hosting::PluginModule> module = [] {
        std::string error;
        auto loaded = hosting::PluginModule::load(TARVOKIN_MODULE_PATH, &error);
        if (!loaded) {
            ADD_FAILURE() << "cannot load " << TARVOKIN_MODULE_PATH << ": " << error;
            std::abort();
        }
        return loaded;
    }();
    return *module;
}

// Every call makes a separate instance from the shared module with a default-constructed
// HostState, and aborts the program if the instance cannot be made.
std::unique_ptr<hosting::HostedPlugin> newGatePlugin() {
    std::string error;
    auto plugin = hosting::HostedPlugin::create(gateModule(), hosting::HostState{}, &error);
    if (!plugin) {
        ADD_FAILURE() << "no instance: " << error;
        std::abort();
    }
    return plugin;
}

// The join makes the call block until fn returns, so fn may safely capture the caller's locals by
// reference.
void onFreshThread(const std::function<void()>& fn) {
    std::thread thread(fn);
    thread.join();
}

// The same scenario always yields the same samples: draws come from one generator seeded with
// signalSeed, taken left then right for every frame in block order. The ones signal makes no draws
// at all. The awkward signal draws a noise value first even when it is then replaced; about one
// draw in 64 swaps it for an entry of kAwkward.
GateOutput scenarioInput(const GateScenario& scenario) {
    GateOutput input;
    std::mt19937 random(scenario.signalSeed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    static constexpr float kAwkward[] = {
        INFINITY, -INFINITY, NAN,     FLT_TRUE_MIN, -1e-40f,
        FLT_MIN,  -FLT_MIN,  FLT_MAX, -FLT_MAX,     1.1754942e-38f /*just below FLT_MIN*/,
        -0.0f};
    std::uniform_int_distribution<int> rare(0, 63);
    // std::size gives 11, so the indices run from 0 to 10 over every entry.
    std::uniform_int_distribution<int> pick(0, std::size(kAwkward) - 1);
    auto sample = [&] {
        if (scenario.signal == GateSignal::ones) {
            return 1.0f;
        }
        const float value = noise(random);
        if (scenario.signal == GateSignal::awkward && rare(random) == 0) {
            return kAwkward[pick(random)];
        }
        return value;
    };
    for (const GateBlock& block : scenario.blocks) {
        for (int i = 0; i < block.frames; ++i) {
            input.left.push_back(sample());
            input.right.push_back(sample());
        }
    }
    return input;
}

namespace {

// The position and tempo are always flagged valid, and the playing flag follows the block. Whether
// the record is handed over at all is decided separately by the block's hasTime.
VstTimeInfo blockTime(const GateBlock& block) {
    VstTimeInfo time = hosting::defaultTimeInfo();
    time.ppqPos = block.ppqPos;
    time.tempo = block.tempo;
    time.flags = kVstPpqPosValid | kVstTempoValid | (block.playing ? kVstTransportPlaying : 0);
    return time;
}

// Starting at 1 keeps the size given to prepareToPlay positive even for an empty block list or
// zero-frame blocks.
int largestBlock(const GateScenario& scenario) {
    int largest = 1;
    for (const GateBlock& block : scenario.blocks) {
        largest = std::max(largest, block.frames);
    }
    return largest;
}

} // namespace

// The output is sized before the thread starts, so the block loop only writes through raw pointers
// at the offset start. first runs on the processing thread itself, ahead of every block.
GateOutput processScenario(hosting::HostedPlugin& plugin, const GateScenario& scenario,
                           const std::function<void()>& first) {
    const GateOutput input = scenarioInput(scenario);
    GateOutput output;
    output.left.resize(input.left.size());
    output.right.resize(input.right.size());
    const int blockSize = largestBlock(scenario);
    onFreshThread([&] {
        if (first) {
            first();
        }
        std::size_t start = 0;
        for (const GateBlock& block : scenario.blocks) {
            for (const auto& [index, value] : block.parameters) {
                plugin.setParameter(index, value);
            }
            // A rate change uses the largest block of the whole scenario as the maximum size, the
            // same value renderPlugin prepares with.
            if (block.newSampleRate != 0) {
                plugin.suspend();
                plugin.prepareToPlay(block.newSampleRate, blockSize);
            }
            // This is set anew for every block, so each block's hasTime and time record replace
            // the previous block's.
            plugin.state().provideTimeInfo = block.hasTime;
            plugin.state().timeInfo = blockTime(block);
            float* out[2] = {output.left.data() + start, output.right.data() + start};
            // Each block gets its own copies of the input, so the plug-in cannot alter the shared
            // input for later blocks.
            std::vector<float> left(input.left.begin() + start,
                                    input.left.begin() + start + block.frames);
            std::vector<float> right(input.right.begin() + start,
                                     input.right.begin() + start + block.frames);
            float* in[2] = {left.data(), right.data()};
            // In-place blocks first copy the input into the output, then pass the same pointers as
            // both inputs and outputs.
            if (block.inPlace) {
                std::copy(left.begin(), left.end(), out[0]);
                std::copy(right.begin(), right.end(), out[1]);
                plugin.processReplacing(out, out, block.frames);
            } else {
                plugin.processReplacing(in, out, block.frames);
            }
            start += block.frames;
        }
    });
    return output;
}

void setScenarioValues(hosting::HostedPlugin& plugin, const GateScenario& scenario) {
    for (int index = 0; index < kGateParams; ++index) {
        plugin.setParameter(index, scenario.values[index]);
    }
}

// Set-up and tear-down run on the calling thread; only the blocks run on the fresh thread inside
// processScenario.
GateOutput renderPlugin(const GateScenario& scenario) {
    auto plugin = newGatePlugin();
    plugin->open();
    setScenarioValues(*plugin, scenario);
    plugin->prepareToPlay(scenario.sampleRate, largestBlock(scenario));
    const GateOutput output = processScenario(*plugin, scenario);
    plugin->suspend();
    plugin->close();
    return output;
}

GateOutput renderModel(const GateScenario& scenario) {
    GateReferenceModel model;
    return renderModel(scenario, model);
}

// The model gets all host values before its first resume at the scenario rate, then per block it
// takes the parameter changes, an optional resume at the new rate, and a null time record when
// hasTime is false. It always gets separate input and output pointers, whatever inPlace says.
GateOutput renderModel(const GateScenario& scenario, GateReferenceModel& model) {
    const GateOutput input = scenarioInput(scenario);
    GateOutput output;
    output.left.resize(input.left.size());
    output.right.resize(input.right.size());

    for (int index = 0; index < kGateParams; ++index) {
        model.setParameter(index, scenario.values[index]);
    }
    model.resume(static_cast<float>(scenario.sampleRate));
    std::size_t start = 0;
    for (const GateBlock& block : scenario.blocks) {
        for (const auto& [index, value] : block.parameters) {
            model.setParameter(index, value);
        }
        if (block.newSampleRate != 0) {
            model.resume(static_cast<float>(block.newSampleRate));
        }
        const VstTimeInfo time = blockTime(block);
        model.process(block.hasTime ? &time : nullptr, input.left.data() + start,
                      input.right.data() + start, output.left.data() + start,
                      output.right.data() + start, block.frames);
        start += block.frames;
    }
    return output;
}

::testing::AssertionResult sameSamples(const GateOutput& actual, const GateOutput& expected) {
    // Only the left lengths are checked before indexing both channels.
    if (actual.left.size() != expected.left.size()) {
        return ::testing::AssertionFailure() << "lengths differ";
    }
    // Comparing bit patterns makes two identical NaNs equal and tells -0 from +0, which float ==
    // would not. At the same index the left channel is reported before the right.
    for (std::size_t i = 0; i < actual.left.size(); ++i) {
        const float pairs[2][2] = {{actual.left[i], expected.left[i]},
                                   {actual.right[i], expected.right[i]}};
        for (int channel = 0; channel < 2; ++channel) {
            if (std::bit_cast<std::uint32_t>(pairs[channel][0]) !=
                std::bit_cast<std::uint32_t>(pairs[channel][1])) {
                return ::testing::AssertionFailure()
                       << "channel " << channel << " differs first at sample " << i << ": plug-in "
                       << pairs[channel][0] << ", model " << pairs[channel][1];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult allClean(const std::vector<float>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float magnitude = std::fabs(samples[i]);
        // Fails on infinities, NaN and nonzero values below FLT_MIN (subnormals); zeros of either
        // sign pass.
        if (!std::isfinite(samples[i]) || (magnitude != 0.0f && magnitude < FLT_MIN)) {
            return ::testing::AssertionFailure() << "sample " << i << " is " << samples[i];
        }
    }
    return ::testing::AssertionSuccess();
}
