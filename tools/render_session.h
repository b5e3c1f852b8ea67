// One plug-in instance set up the way a host plays a song through it, fed
// block by block with a running transport.
#pragma once

#include "core/factory_presets.h"
#include "hosting/vst2/transport.h"
#include "tools/command.h"
#include "tools/lv2_session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvokin {

struct RenderSettings {
    std::string pluginPath;
    double tempo = 120.0;
    double startBeat = 0.0;
    bool playing = true;
    int blockSize = 512;
    int positionGrid = 0;        // round each block's ppqPos to 1/N beat; 0: exact
    double positionJitter = 0.0; // move each block's ppqPos by up to +-this many frames
    std::optional<int> program;
    std::vector<std::string> settings; // "NAME=VALUE" words, applied in order
    // Tarvokin's parameters in the panel's terms, applied after them.
    std::vector<PresetSetting> panelSettings;
};

class RenderSession {
public:
    // Loads the plug-in and does what a host does before playing: effOpen,
    // the program, the parameter settings, then effSetSampleRate,
    // effSetBlockSize and effMainsChanged 1. An LV2 plug-in (namesLv2Plugin)
    // is instantiated instead, its ports set, and the song's position sent to
    // it as time:Position events. Throws std::runtime_error with a one-line
    // reason (unloadable plug-in, no outputs, unknown program, parameter or
    // value).
    RenderSession(const RenderSettings& settings, int sampleRate);
    // effMainsChanged 0 and effClose.
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    int blockSize() const { return framesPerBlock; }

    // One block of at most blockSize() frames, the time record advanced by
    // the frames rendered so far. Outputs may be the inputs.
    void process(const float* left, const float* right, float* outLeft, float* outRight,
                 int frames);

private:
    std::unique_ptr<Lv2Session> lv2;
    LoadedPlugin loaded;
    hosting::Transport songTransport;
    int framesPerBlock;
    std::int64_t framesDone = 0;
    std::vector<std::vector<float>> inputChannels;
    std::vector<std::vector<float>> outputChannels;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
};

} // namespace tarvokin
