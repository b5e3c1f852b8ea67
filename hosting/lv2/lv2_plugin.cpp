/*
 * Locates one LV2 plug-in through lilv and records what a host needs before it instantiates it.
 * load creates a lilv world and finds the plug-in either in a bundle folder or by URI in the LV2
 * path. It verifies the plug-in and hands the world to an Lv2Plugin, which frees it in its
 * destructor; every earlier failure frees the world itself. readPorts then reads each port's kind,
 * direction, range, default and flags once into portList, which port and timePositionPort scan.
 * presets queries the world again on every call, and instantiate passes this object to
 * Lv2Instance::create.
 */
#include "hosting/lv2/lv2_plugin.h"

#include "hosting/lv2/lv2_instance.h"

#include <cmath>
#include <filesystem>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/time/time.h>

namespace hosting {
namespace {

// A node made for one question and freed with it.
struct OwnedNode {
    // Copying is deleted so each node is freed exactly once; the conversion lets an OwnedNode be
    // passed straight to lilv calls.
    LilvNode* node;
    explicit OwnedNode(LilvNode* made) : node(made) {}
    OwnedNode(const OwnedNode&) = delete;
    OwnedNode& operator=(const OwnedNode&) = delete;
    ~OwnedNode() { lilv_node_free(node); }
    operator const LilvNode*() const { return node; }
};

// A null node or a node without text gives an empty string.
std::string textOf(const LilvNode* node) {
    const char* text = node != nullptr ? lilv_node_as_string(node) : nullptr;
    return text != nullptr ? text : "";
}

// lilv_file_uri_parse returns a string the caller must release with lilv_free; a null result
// becomes an empty path.
std::string fileOf(const LilvNode* uri) {
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string file = path != nullptr ? path : "";
    lilv_free(path);
    return file;
}

bool fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// The plug-in named by bundleOrUri in a world that has loaded what it needs.
const LilvPlugin* findPlugin(LilvWorld* world, const std::string& bundleOrUri,
                             const std::string& searchPath, std::string* error) {
    // The error_code overloads keep filesystem failures from throwing; a failed check counts as
    // false and falls through to the URI branch or to the missing-manifest error.
    std::error_code ignored;
    const std::filesystem::path asPath(bundleOrUri);
    if (std::filesystem::is_directory(asPath, ignored)) {
        if (!std::filesystem::exists(asPath / "manifest.ttl", ignored)) {
            fail(error, "not an LV2 bundle (no manifest.ttl): " + bundleOrUri);
            return nullptr;
        }
        // lilv wants the bundle as a file URI that ends in a slash.
        const std::string folder = std::filesystem::absolute(asPath, ignored).lexically_normal();
        // Example: /home/u/x.lv2 becomes /home/u/x.lv2/, while a path that already ends in a slash
        // is left unchanged rather than doubled.
        const std::string withSlash = folder.back() == '/' ? folder : folder + "/";
        OwnedNode bundle(lilv_new_file_uri(world, nullptr, withSlash.c_str()));
        // Only this bundle is loaded here, not the LV2 path, and searchPath is not used in this
        // branch.
        lilv_world_load_bundle(world, bundle);
        const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
        LILV_FOREACH(plugins, i, plugins) {
            const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
            // The first plug-in in lilv's collection whose bundle URI equals this bundle's wins.
            if (lilv_node_equals(lilv_plugin_get_bundle_uri(plugin), bundle)) {
                return plugin;
            }
        }
        fail(error, "no LV2 plug-in in the bundle " + bundleOrUri);
        return nullptr;
    }
    // A non-empty searchPath replaces lilv's LV2 path option before everything is loaded.
    if (!searchPath.empty()) {
        OwnedNode path(lilv_new_string(world, searchPath.c_str()));
        lilv_world_set_option(world, LILV_OPTION_LV2_PATH, path);
    }
    lilv_world_load_all(world);
    // A string that lilv cannot turn into a URI gives a null node, which takes the same not-found
    // path.
    OwnedNode uri(lilv_new_uri(world, bundleOrUri.c_str()));
    const LilvPlugin* plugin = uri.node != nullptr
                                   ? lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri)
                                   : nullptr;
    if (plugin == nullptr) {
        fail(error,
             "neither a bundle folder nor the URI of an installed LV2 plug-in: " + bundleOrUri);
    }
    return plugin;
}

} // namespace

std::unique_ptr<Lv2Plugin> Lv2Plugin::load(const std::string& bundleOrUri, std::string* error,
                                           const std::string& searchPath) {
    LilvWorld* world = lilv_world_new();
    if (world == nullptr) {
        fail(error, "lilv could not start");
        return nullptr;
    }
    const LilvPlugin* plugin = findPlugin(world, bundleOrUri, searchPath, error);
    if (plugin == nullptr) {
        lilv_world_free(world);
        return nullptr;
    }
    // Verification runs before the world is handed over, so a plug-in that fails it never becomes
    // an Lv2Plugin.
    if (!lilv_plugin_verify(plugin)) {
        fail(error, "the LV2 plug-in " + textOf(lilv_plugin_get_uri(plugin)) +
                        " lacks what its description must give (a name, a binary, port symbols)");
        lilv_world_free(world);
        return nullptr;
    }
    std::unique_ptr<Lv2Plugin> loaded(new Lv2Plugin(world, plugin));
    loaded->readPorts();
    return loaded;
}

Lv2Plugin::Lv2Plugin(LilvWorld* world, const LilvPlugin* found)
    : lilvWorld(world), plugin(found), pluginUri(textOf(lilv_plugin_get_uri(found))),
      bundleFolder(fileOf(lilv_plugin_get_bundle_uri(found))) {
    // The name comes back as a new node that must be freed; the URI and bundle nodes used above
    // are not freed here.
    LilvNode* name = lilv_plugin_get_name(found);
    pluginName = textOf(name);
    lilv_node_free(name);
}

Lv2Plugin::~Lv2Plugin() {
    lilv_world_free(lilvWorld);
}

void Lv2Plugin::readPorts() {
    const OwnedNode audioClass(lilv_new_uri(lilvWorld, LV2_CORE__AudioPort));
    const OwnedNode controlClass(lilv_new_uri(lilvWorld, LV2_CORE__ControlPort));
    const OwnedNode atomClass(lilv_new_uri(lilvWorld, LV2_ATOM__AtomPort));
    const OwnedNode inputClass(lilv_new_uri(lilvWorld, LV2_CORE__InputPort));
    const OwnedNode timePosition(lilv_new_uri(lilvWorld, LV2_TIME__Position));
    const OwnedNode optional(lilv_new_uri(lilvWorld, LV2_CORE__connectionOptional));

    // One lilv call fills the minimum, maximum and default of every port, with NaN where the
    // description gives none.
    const std::uint32_t count = lilv_plugin_get_num_ports(plugin);
    std::vector<float> minimum(count), maximum(count), defaults(count);
    lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
    for (std::uint32_t index = 0; index < count; ++index) {
        const LilvPort* lilvPort = lilv_plugin_get_port_by_index(plugin, index);
        Lv2Port port;
        port.index = index;
        port.symbol = textOf(lilv_port_get_symbol(plugin, lilvPort));
        LilvNode* name = lilv_port_get_name(plugin, lilvPort);
        port.name = textOf(name);
        lilv_node_free(name);
        port.input = lilv_port_is_a(plugin, lilvPort, inputClass);
        // A port of none of these three classes keeps the kind other.
        if (lilv_port_is_a(plugin, lilvPort, audioClass)) {
            port.kind = Lv2PortKind::audio;
        } else if (lilv_port_is_a(plugin, lilvPort, controlClass)) {
            port.kind = Lv2PortKind::control;
        } else if (lilv_port_is_a(plugin, lilvPort, atomClass)) {
            port.kind = Lv2PortKind::atom;
        }
        // Ranges are stored for every port kind, though they mean something only for controls.
        port.minimum = minimum[index];
        port.maximum = maximum[index];
        port.defaultValue = defaults[index];
        // Only atom inputs are checked for time:Position support.
        port.supportsTimePosition = port.kind == Lv2PortKind::atom && port.input &&
                                    lilv_port_supports_event(plugin, lilvPort, timePosition);
        port.optional = lilv_port_has_property(plugin, lilvPort, optional);
        portList.push_back(std::move(port));
    }
}

const Lv2Port* Lv2Plugin::port(std::string_view symbol) const {
    for (const Lv2Port& candidate : portList) {
        if (candidate.symbol == symbol) {
            return &candidate;
        }
    }
    return nullptr;
}

std::optional<std::uint32_t> Lv2Plugin::timePositionPort() const {
    for (const Lv2Port& candidate : portList) {
        if (candidate.supportsTimePosition) {
            return candidate.index;
        }
    }
    return std::nullopt;
}

// Each preset resource is loaded before its rdfs:label is read; a preset without a label gets an
// empty label.
std::vector<Lv2Preset> Lv2Plugin::presets() const {
    const OwnedNode presetClass(lilv_new_uri(lilvWorld, LV2_PRESETS__Preset));
    const OwnedNode labelKey(lilv_new_uri(lilvWorld, LILV_NS_RDFS "label"));
    std::vector<Lv2Preset> found;
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        lilv_world_load_resource(lilvWorld, preset);
        LilvNode* label = lilv_world_get(lilvWorld, preset, labelKey, nullptr);
        found.push_back({textOf(preset), textOf(label)});
        lilv_node_free(label);
    }
    lilv_nodes_free(related);
    return found;
}

// The instance keeps a reference to this plug-in, so the plug-in must outlive it.
std::unique_ptr<Lv2Instance> Lv2Plugin::instantiate(double sampleRate, std::string* error) const {
    return Lv2Instance::create(*this, sampleRate, error);
}

} // namespace hosting
