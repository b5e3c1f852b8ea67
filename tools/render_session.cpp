/*
 * Drives one VST 2.4 plug-in through a render, or passes each call on to an LV2 session when the
 * path names an LV2 plug-in. The constructor loads and opens the plug-in and applies the program,
 * the --set words and the panel settings. It then sets up the transport and a buffer for each pin,
 * and prepares the plug-in to play. process() copies the caller's stereo block in, sets the time
 * info for the frames already done, runs the plug-in, and copies two channels out.
 */
#include "tools/render_session.h"

#include "core/panel_terms.h"
#include "tools/parameter_value.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tarvokin {

RenderSession::RenderSession(const RenderSettings& settings, int sampleRate)
    : framesPerBlock(settings.blockSize) {
    if (namesLv2Plugin(settings.pluginPath)) {
        lv2 = Lv2Session::open(settings, sampleRate);
        return;
    }
    hosting::HostState state;
    state.sampleRate = sampleRate;
    state.blockSize = framesPerBlock;
    loaded = loadPlugin(settings.pluginPath, state);
    hosting::HostedPlugin& plugin = *loaded.plugin;
    const AEffect& effect = *plugin.effect();
    // A plug-in that cannot produce audio is refused before it is opened or set up.
    if (effect.numOutputs < 1) {
        throw std::runtime_error(settings.pluginPath + " has no audio outputs");
    }
    plugin.open();
    applySettings(plugin, settings.program, settings.settings);
    for (const PresetSetting& setting : settings.panelSettings) {
        // Panel settings come after the --set words, so they win on the same parameter;
        // hostValueFromPanelTerms turns each panel value into a host value.
        plugin.setParameter(setting.index, hostValueFromPanelTerms(setting.index, setting.value));
    }

    songTransport.tempo = settings.tempo;
    songTransport.startBeat = settings.startBeat;
    songTransport.playing = settings.playing;
    songTransport.sampleRate = sampleRate;
    songTransport.positionGrid = settings.positionGrid;
    songTransport.positionJitter = settings.positionJitter;

    // Every pin gets a buffer, also when the plug-in has fewer or more than two.
    inputChannels.assign(std::max(effect.numInputs, 2), std::vector<float>(framesPerBlock));
    outputChannels.assign(std::max(effect.numOutputs, 2), std::vector<float>(framesPerBlock));
    for (auto& buffer : inputChannels) {
        inputPointers.push_back(buffer.data());
    }
    for (auto& buffer : outputChannels) {
        outputPointers.push_back(buffer.data());
    }
    plugin.prepareToPlay(sampleRate, framesPerBlock);
}

RenderSession::~RenderSession() {
    // loaded.plugin is empty when an LV2 session was opened, so only a VST plug-in is suspended
    // and closed.
    if (loaded.plugin) {
        loaded.plugin->suspend();
        loaded.plugin->close();
    }
}

void RenderSession::process(const float* left, const float* right, float* outLeft, float* outRight,
                            int frames) {
    if (lv2) {
        lv2->process(left, right, outLeft, outRight, frames);
        return;
    }
    hosting::HostedPlugin& plugin = *loaded.plugin;
    AEffect* effect = plugin.effect();
    std::copy(left, left + frames, inputChannels[0].begin());
    // Only pins 0 and 1 are filled here; any further input pins keep what they hold, which is
    // zeros from construction.
    std::copy(right, right + frames, inputChannels[1].begin());
    // The position comes from the frames done before this block, so the first block starts exactly
    // at startBeat.
    plugin.state().timeInfo = hosting::timeInfoAt(songTransport, framesDone);
    if ((effect->flags & effFlagsCanReplacing) != 0) {
        plugin.processReplacing(inputPointers.data(), outputPointers.data(), frames);
    } else {
        // Only the old accumulating entry: it adds to what is in the outputs.
        for (auto& buffer : outputChannels) {
            std::fill(buffer.begin(), buffer.begin() + frames, 0.0f);
        }
        effect->process(effect, inputPointers.data(), outputPointers.data(), frames);
    }
    const std::vector<float>& secondOutput =
        effect->numOutputs >= 2 ? outputChannels[1] : outputChannels[0];
    std::copy(outputChannels[0].begin(), outputChannels[0].begin() + frames, outLeft);
    std::copy(secondOutput.begin(), secondOutput.begin() + frames, outRight);
    // Advanced only after the block, so the next block's time info starts where this one ended.
    framesDone += frames;
}

} // namespace tarvokin
