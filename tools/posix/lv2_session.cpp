/*
 * Loads, renders through and describes LV2 plug-ins for the tool. A plug-in named by a bundle path
 * or a URI is loaded and instantiated at the input's sample rate. Its control input ports are then
 * set from --set words in the ports' own units, and after that from panel settings when the
 * plug-in is Tarvokin. Lv2RenderSession feeds each block through a SongPlayer that supplies the
 * song position: it copies the caller's two channels into the plug-in's input buffers, then copies
 * the first one or two outputs back. printLv2Info loads a plug-in the same way and prints its
 * ports and presets.
 */
#include "tools/lv2_session.h"

#include "formats/lv2/bundle_identity.h"
#include "hosting/lv2/lv2_hosting.h"
#include "tools/render_session.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace tarvokin {
namespace {

// Lower case without white space, so "Probability 3" finds "probability3".
std::string folded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isspace(c) == 0) {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

std::unique_ptr<hosting::Lv2Plugin> loadLv2(const std::string& name) {
    std::string error;
    auto plugin = hosting::Lv2Plugin::load(name, &error);
    if (!plugin) {
        throw std::runtime_error("cannot load the LV2 plug-in " + name + ": " + error);
    }
    return plugin;
}

// Output ports and non-control ports are skipped even when their names match, and the first match
// in port order is returned; both symbol and display name are accepted.
const hosting::Lv2Port& controlInput(const hosting::Lv2Plugin& plugin, const std::string& name) {
    const std::string wanted = folded(name);
    for (const hosting::Lv2Port& port : plugin.ports()) {
        const bool control = port.kind == hosting::Lv2PortKind::control && port.input;
        if (control && (folded(port.symbol) == wanted || folded(port.name) == wanted)) {
            return port;
        }
    }
    throw std::runtime_error("unknown parameter \"" + name + "\" (tarvokin info lists the ports)");
}

// The whole text must parse: "0.5" gives 0.5, while "50%" stops strtod at '%' and is refused, as
// are "", "inf" and "nan". The value is not checked against the port's minimum and maximum here.
float portValue(const std::string& word, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        throw std::runtime_error(word + ": an LV2 port takes a number in its own units, not \"" +
                                 text + "\"");
    }
    return static_cast<float>(value);
}

class Lv2RenderSession final : public Lv2Session {
public:
    // The order is: load, refuse --program, instantiate, check for outputs, apply --set words,
    // then apply panel settings. A panel setting on the same port therefore replaces a --set
    // value. Only after that is the player built and the buffers sized.
    Lv2RenderSession(const RenderSettings& settings, int sampleRate)
        : plugin(loadLv2(settings.pluginPath)) {
        if (settings.program.has_value()) {
            throw std::runtime_error("an LV2 plug-in has presets, not programs: leave out "
                                     "--program and give its values with --set");
        }
        std::string error;
        instance = plugin->instantiate(sampleRate, &error);
        if (!instance) {
            throw std::runtime_error("cannot instantiate " + plugin->uri() + ": " + error);
        }
        if (instance->audioOutputs() < 1) {
            throw std::runtime_error(plugin->uri() + " has no audio outputs");
        }
        for (const std::string& word : settings.settings) {
            // The word is split at the first '=', so the value may itself contain '='; an empty
            // name still goes to the port lookup.
            const std::size_t equals = word.find('=');
            if (equals == std::string::npos) {
                throw std::runtime_error("--set takes NAME=VALUE, not \"" + word + "\"");
            }
            const hosting::Lv2Port& port = controlInput(*plugin, word.substr(0, equals));
            instance->setControl(port.index, portValue(word, word.substr(equals + 1)));
        }
        if (!settings.panelSettings.empty()) {
            if (plugin->uri() != kTarvokinLv2Uri) {
                throw std::runtime_error(plugin->uri() +
                                         " is not Tarvokin: its settings do not fit");
            }
            for (const PresetSetting& setting : settings.panelSettings) {
                // The panel value is written to the port as it is, with no conversion.
                instance->setControl(parameterPort(setting.index),
                                     static_cast<float>(setting.value));
            }
        }
        const hosting::Song song = hosting::steadySong(settings.tempo, settings.startBeat,
                                                       settings.playing, sampleRate, 1);
        player.emplace(
            *instance, song,
            hosting::everyBlockStyle({settings.positionJitter, settings.positionGrid, 1}));
        // At least one input buffer exists even for a plug-in without audio inputs, so process()
        // always has a buffer for the left channel; every buffer is blockSize frames long.
        inputs.assign(std::max<std::uint32_t>(instance->audioInputs(), 1),
                      std::vector<float>(settings.blockSize));
        outputs.assign(instance->audioOutputs(), std::vector<float>(settings.blockSize));
    }

    void process(const float* left, const float* right, float* outLeft, float* outRight,
                 int frames) override {
        std::vector<const float*> in;
        for (std::size_t channel = 0; channel < inputs.size(); ++channel) {
            // Channel 0 takes left and every further channel takes right, e.g. a plug-in with
            // three inputs gets the right channel twice.
            const float* source = channel == 0 ? left : right;
            std::copy(source, source + frames, inputs[channel].begin());
            in.push_back(inputs[channel].data());
        }
        std::vector<float*> out;
        for (auto& buffer : outputs) {
            out.push_back(buffer.data());
        }
        // frames must not exceed settings.blockSize, the length of every buffer here.
        player->play(in.data(), out.data(), static_cast<std::uint32_t>(frames));
        // A plug-in with one output sends that output to both sides.
        const std::vector<float>& second = outputs.size() >= 2 ? outputs[1] : outputs[0];
        std::copy(outputs[0].begin(), outputs[0].begin() + frames, outLeft);
        std::copy(second.begin(), second.begin() + frames, outRight);
    }

private:
    std::unique_ptr<hosting::Lv2Plugin> plugin;
    std::unique_ptr<hosting::Lv2Instance> instance;
    std::optional<hosting::SongPlayer> player;
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
};

const char* kindName(hosting::Lv2PortKind kind) {
    switch (kind) {
    case hosting::Lv2PortKind::audio:
        return "audio";
    case hosting::Lv2PortKind::control:
        return "control";
    case hosting::Lv2PortKind::atom:
        return "atom";
    case hosting::Lv2PortKind::other:
        break;
    }
    return "other";
}

} // namespace

// E.g. "/usr/lib/lv2/x.lv2" and "urn:x:plugin" count as LV2, "plugin.so" does not; the size test
// keeps a bare ".lv2" from counting as a bundle.
bool namesLv2Plugin(const std::string& plugin) {
    const bool bundle =
        plugin.size() > 4 && (plugin.ends_with(".lv2") || plugin.ends_with(".lv2/"));
    const bool uri = plugin.find("://") != std::string::npos || plugin.starts_with("urn:");
    return bundle || uri;
}

std::unique_ptr<Lv2Session> Lv2Session::open(const RenderSettings& settings, int sampleRate) {
    return std::make_unique<Lv2RenderSession>(settings, sampleRate);
}

void printLv2Info(const std::string& name) {
    const auto plugin = loadLv2(name);
    std::printf("plugin         %s\n", plugin->uri().c_str());
    std::printf("name           %s\n", plugin->name().c_str());
    std::printf("bundle         %s\n", plugin->bundlePath().c_str());
    std::printf("song position  %s\n", plugin->timePositionPort() ? "takes time:Position" : "none");
    std::printf("\nports          %zu\n", plugin->ports().size());
    for (const hosting::Lv2Port& port : plugin->ports()) {
        std::printf("  %3u  %-10s %-7s %-3s %s", port.index, port.symbol.c_str(),
                    kindName(port.kind), port.input ? "in" : "out", port.name.c_str());
        if (port.kind == hosting::Lv2PortKind::control) {
            // Only control ports print a range and default; the other kinds carry none here.
            std::printf("  %g .. %g, default %g", port.minimum, port.maximum, port.defaultValue);
        }
        std::printf("\n");
    }
    // Presets are only listed: the render session refuses --program for LV2, so values are given
    // with --set instead.
    const auto presets = plugin->presets();
    std::printf("\npresets        %zu\n", presets.size());
    for (const hosting::Lv2Preset& preset : presets) {
        std::printf("  %-16s %s\n", preset.label.c_str(), preset.uri.c_str());
    }
    std::fflush(stdout);
}

} // namespace tarvokin
