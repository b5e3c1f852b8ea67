/*
 * Supports the validation tests. Context gathers a test's failures and notes, seeds its random
 * source, and loads the plug-in module at most once. AudioBuffers fill the inputs and pre-mark the
 * outputs so that unwritten samples show up. Free helpers compute output bounds, probe text
 * answers for overruns, set the host's transport and format numbers.
 */
#include "validator/support.h"

#include "hosting/vst2/transport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace validator {
namespace {

// Failure texts kept per test; later ones are only counted.
constexpr std::size_t kMaxMessages = 6;
// Bytes that still hold the marker were not written by the plug-in. Output samples still equal to
// 12345 were likewise never written.
constexpr unsigned char kMarker = 0xA5;
constexpr float kOutputMarker = 12345.0f;

} // namespace

Context::Context(const Config& config, std::uint64_t testSeed)
    : runConfig(config), randomSource(config.seed * 0x9E3779B97F4A7C15ull + testSeed) {}

int Context::scaled(int atOne, int atTen) const {
    const int strictness = std::clamp(runConfig.strictness, 1, 10);
    // This is linear in the strictness, clamped to 1..10, with integer division. scaled(100, 1000)
    // at strictness 4 gives 100 + 900*3/9 = 400.
    return atOne + (atTen - atOne) * (strictness - 1) / 9;
}

void Context::fail(const std::string& message) {
    // Every failure is counted, but failures and notes share one cap on stored texts.
    ++failureCount;
    if (reported.size() < kMaxMessages) {
        reported.push_back(message);
    }
}

void Context::note(const std::string& message) {
    if (reported.size() < kMaxMessages) {
        reported.push_back("note: " + message);
    }
}

// A skip reason is stored even when the cap is reached.
void Context::skip(const std::string& reason) {
    wasSkipped = true;
    reported.push_back(reason);
}

hosting::PluginModule& Context::module() {
    // The module is loaded on first use and reused by each later instance. A load error is thrown,
    // and runInContext reports it as "stopped: ...".
    if (!loadedModule) {
        std::string error;
        loadedModule = hosting::PluginModule::load(runConfig.plugin, &error);
        if (!loadedModule) {
            throw std::runtime_error(error);
        }
    }
    return *loadedModule;
}

std::unique_ptr<hosting::HostedPlugin> Context::instance(hosting::HostState state) {
    std::string error;
    auto plugin = hosting::HostedPlugin::create(module(), std::move(state), &error);
    if (!plugin) {
        throw std::runtime_error(error);
    }
    return plugin;
}

std::unique_ptr<hosting::HostedPlugin> Context::running(double sampleRate, VstInt32 blockSize) {
    // The plug-in is opened before it is prepared to play.
    auto plugin = instance();
    plugin->open();
    plugin->prepareToPlay(sampleRate, blockSize);
    return plugin;
}

float uniform(std::mt19937_64& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

AudioBuffers::AudioBuffers(const AEffect& effect, VstInt32 frames) : frameCount(frames) {
    // At least one frame is allocated, so each channel's data() is usable even for zero frames.
    const std::size_t length = static_cast<std::size_t>(std::max(frames, 1));
    inputChannels.assign(static_cast<std::size_t>(std::max(effect.numInputs, 0)),
                         std::vector<float>(length, 0.0f));
    outputChannels.assign(static_cast<std::size_t>(std::max(effect.numOutputs, 0)),
                          std::vector<float>(length, kOutputMarker));
    for (auto& channel : inputChannels) {
        inputPointers.push_back(channel.data());
    }
    for (auto& channel : outputChannels) {
        outputPointers.push_back(channel.data());
    }
    // Hosts pass at least one pointer even to a plug-in without inputs.
    inputPointers.push_back(nullptr);
    // Both pointer arrays end with an extra null entry, so they hold one more entry than the
    // channel count.
    outputPointers.push_back(nullptr);
}

void AudioBuffers::fillNoise(std::mt19937_64& random, float peak) {
    for (auto& channel : inputChannels) {
        for (float& sample : channel) {
            sample = uniform(random, -peak, peak);
        }
    }
    // The outputs are re-marked on every fill, so each block checks its writes afresh.
    for (auto& channel : outputChannels) {
        std::fill(channel.begin(), channel.end(), kOutputMarker);
    }
}

void AudioBuffers::fillSilence() {
    for (auto& channel : inputChannels) {
        std::fill(channel.begin(), channel.end(), 0.0f);
    }
    for (auto& channel : outputChannels) {
        std::fill(channel.begin(), channel.end(), kOutputMarker);
    }
}

float AudioBuffers::inputPeak() const {
    float peak = 0.0f;
    for (const auto& channel : inputChannels) {
        for (float sample : channel) {
            peak = std::max(peak, std::fabs(sample));
        }
    }
    return peak;
}

std::string AudioBuffers::outputFault(float bound, VstInt32 frames) const {
    // Only the first `frames` frames are checked, clamped to the allocated length. The scan goes
    // channel by channel and reports only the first fault. The marker check comes before the
    // bound, so an unwritten 12345 is never reported as "above the bound".
    const std::size_t count = static_cast<std::size_t>(std::clamp(frames, 0, frameCount));
    for (std::size_t channel = 0; channel < outputChannels.size(); ++channel) {
        for (std::size_t frame = 0; frame < count; ++frame) {
            const float sample = outputChannels[channel][frame];
            const char* fault = nullptr;
            if (std::isnan(sample)) {
                fault = "NaN";
            } else if (std::isinf(sample)) {
                fault = "infinity";
            } else if (sample == kOutputMarker) {
                fault = "output sample not written";
            } else if (std::fpclassify(sample) == FP_SUBNORMAL) {
                fault = "subnormal";
            } else if (std::fabs(sample) > bound) {
                fault = "above the bound";
            }
            if (fault != nullptr) {
                char text[160];
                std::snprintf(text, sizeof text, "%s at channel %zu frame %zu (%g, bound %g)",
                              fault, channel, frame, static_cast<double>(sample),
                              static_cast<double>(bound));
                return text;
            }
        }
    }
    return {};
}

float outputBound(const Expectations& expected, hosting::HostedPlugin& plugin, float inputPeak,
                  bool parametersRandomized) {
    const AEffect& effect = *plugin.effect();
    // The level parameter is trusted only when its index is below the plug-in's parameter count.
    const bool levelKnown =
        !expected.levelParameter || (*expected.levelParameter < effect.numParams);
    // The exact bound applies only when a maximum gain is expected and the plug-in's unique ID
    // matches.
    if (expected.maxGain && expected.uniqueId == effect.uniqueID && levelKnown) {
        float level = 1.0f;
        if (expected.levelParameter && !parametersRandomized) {
            level = std::clamp(plugin.getParameter(*expected.levelParameter), 0.0f, 1.0f);
        }
        // With a peak of 0.5, a maximum gain of 2 and a level of 0.5, the bound is about 0.500005.
        // For silent input the bound is 1e-30 rather than 0.
        return inputPeak * *expected.maxGain * level * (1.0f + 1e-5f) + 1e-30f;
    }
    // Any plug-in at its defaults stays within 24 dB of its input; with random
    // settings (an equaliser at full boost) only a runaway counts.
    return (parametersRandomized ? 1000.0f : 16.0f) * inputPeak + 1.0f;
}

void processBlock(hosting::HostedPlugin& plugin, AudioBuffers& buffers, VstInt32 frames) {
    AEffect* effect = plugin.effect();
    effect->processReplacing(effect, buffers.inputs(), buffers.outputs(), frames);
}

std::string askBoundedText(hosting::HostedPlugin& plugin, VstInt32 opcode, VstInt32 index,
                           int limit, std::string* text, bool* answered) {
    // Every byte of the buffer starts as the marker, so the plug-in has answered if any byte
    // changed.
    std::array<unsigned char, 1024> buffer;
    buffer.fill(kMarker);
    plugin.dispatch(opcode, index, 0, buffer.data());
    // The allowed length includes the terminator, so a limit of 8 allows 9 bytes.
    const std::size_t allowed = static_cast<std::size_t>(limit) + 1;
    *answered =
        std::any_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b != kMarker; });
    // The text is taken up to the first zero within the allowed bytes, or all of them if there is
    // none.
    const auto terminator = std::find(buffer.begin(), buffer.begin() + allowed, 0);
    if (text != nullptr) {
        *text = std::string(buffer.begin(), terminator);
    }
    if (!*answered) {
        return {};
    }
    std::size_t lastWritten = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (buffer[i] != kMarker) {
            lastWritten = i;
        }
    }
    const auto describeText = [&] {
        const auto end = std::find(buffer.begin(), buffer.end(), 0);
        // Built by appending: GCC 12's -Wrestrict misreads "\"" + string at -O3.
        std::string quoted(1, '"');
        quoted.append(buffer.begin(), end);
        quoted += '"';
        return quoted;
    };
    // With a limit of 8, a plug-in whose last changed byte is at index 11 gets "wrote 12 bytes
    // into a buffer of 9".
    if (lastWritten >= allowed) {
        return "wrote " + std::to_string(lastWritten + 1) + " bytes into a buffer of " +
               std::to_string(allowed) + " (" + describeText() + ")";
    }
    if (terminator == buffer.begin() + allowed) {
        return "no terminator within " + std::to_string(allowed) + " bytes";
    }
    return {};
}

void setTransport(hosting::HostedPlugin& plugin, double sampleRate, double tempo, bool playing,
                  std::int64_t frame) {
    hosting::Transport transport;
    transport.tempo = tempo;
    transport.playing = playing;
    transport.sampleRate = sampleRate;
    // The time info the host reports is recomputed from this transport at the given frame.
    plugin.state().timeInfo = hosting::timeInfoAt(transport, frame);
}

std::string describe(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace validator
