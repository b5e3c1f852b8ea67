// An LV2 plug-in found through lilv: by its bundle folder or by its URI in the
// LV2 path, with what a host needs to know of its ports and presets before it
// instantiates it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// lilv's types, kept out of this header's users.
typedef struct LilvWorldImpl LilvWorld;
typedef struct LilvPluginImpl LilvPlugin;

namespace hosting {

class Lv2Instance;

enum class Lv2PortKind { audio, control, atom, other };

struct Lv2Port {
    std::uint32_t index = 0;
    std::string symbol;
    std::string name;
    Lv2PortKind kind = Lv2PortKind::other;
    bool input = false;
    // A control port's range and default in the port's own terms; NaN where
    // the plug-in gives none.
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
    bool supportsTimePosition = false; // an atom port that takes time:Position
    bool optional = false;             // lv2:connectionOptional
};

struct Lv2Preset {
    std::string uri;
    std::string label;
};

class Lv2Plugin {
public:
    // What names the plug-in: an existing folder is taken for a bundle (its
    // first plug-in is loaded), anything else for a plug-in URI, searched in
    // searchPath when it is not empty, else in LV2_PATH or lilv's default
    // folders. Null with *error set when nothing usable is found.
    static std::unique_ptr<Lv2Plugin> load(const std::string& bundleOrUri, std::string* error,
                                           const std::string& searchPath = {});

    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;
    ~Lv2Plugin(); // every instance must be gone by then

    const std::string& uri() const { return pluginUri; }
    const std::string& name() const { return pluginName; }
    // The bundle's folder, as a file path.
    const std::string& bundlePath() const { return bundleFolder; }
    const std::vector<Lv2Port>& ports() const { return portList; }
    const Lv2Port* port(std::string_view symbol) const;
    // The first atom input that takes time:Position, if any.
    std::optional<std::uint32_t> timePositionPort() const;
    std::vector<Lv2Preset> presets() const;

    // A running instance at sampleRate (activated). Null with *error set when
    // the plug-in refuses it, e.g. for a sample rate it cannot run at.
    std::unique_ptr<Lv2Instance> instantiate(double sampleRate, std::string* error) const;

    LilvWorld* world() const { return lilvWorld; }
    const LilvPlugin* lilvPlugin() const { return plugin; }

private:
    Lv2Plugin(LilvWorld* world, const LilvPlugin* plugin);
    void readPorts();

    LilvWorld* lilvWorld;
    const LilvPlugin* plugin;
    std::string pluginUri;
    std::string pluginName;
    std::string bundleFolder;
    std::vector<Lv2Port> portList;
};

} // namespace hosting
