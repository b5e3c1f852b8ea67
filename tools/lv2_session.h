// The tool's LV2 side (Linux): render, demo and info on an LV2 plug-in named
// by its bundle folder or URI, with the render's transport delivered as
// time:Position events, as a host delivers it. The Windows tool has no LV2
// and says so.
#pragma once

#include "core/factory_presets.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvokin {

struct RenderSettings;

// Whether a --plugin value names an LV2 plug-in: a bundle folder (NAME.lv2)
// or a URI (urn:..., http://...); anything else is a VST 2.4 module.
bool namesLv2Plugin(const std::string& plugin);

// One LV2 instance playing a steady song (the render's tempo, start beat,
// stopped transport, grid and jitter), its position sent every block.
class Lv2Session {
public:
    // Loads and instantiates the plug-in and applies the settings: each
    // --set NAME=VALUE (a port's symbol or name, a number in the port's
    // units) in order, then Tarvokin's settings in panel terms, which only
    // Tarvokin takes. Throws std::runtime_error with a one-line reason.
    static std::unique_ptr<Lv2Session> open(const RenderSettings& settings, int sampleRate);
    virtual ~Lv2Session() = default;

    virtual void process(const float* left, const float* right, float* outLeft, float* outRight,
                         int frames) = 0;
};

// Prints what a host's scan learns of an LV2 plug-in: URI, name, bundle,
// ports and presets.
void printLv2Info(const std::string& plugin);

} // namespace tarvokin
