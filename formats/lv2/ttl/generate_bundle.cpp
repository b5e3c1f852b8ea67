// Writes the LV2 bundle's Turtle files from the parameter table, the note
// table and the factory presets, so the bundle never lists a name, range or
// default of its own. Run at build time:
//   lv2_bundle_ttl OUT_DIR VERSION DSP_BINARY [UI_BINARY]
#include "core/factory_presets.h"
#include "core/note_table.h"
#include "core/panel_terms.h"
#include "core/parameter_table.h"
#include "formats/lv2/bundle_identity.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Prefix declarations that open every generated Turtle file; the trailing blank line separates
// them from the first subject written after them.
constexpr char kPrefixes[] = R"(@prefix atom: <http://lv2plug.in/ns/ext/atom#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .
@prefix foaf: <http://xmlns.com/foaf/0.1/> .
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix time: <http://lv2plug.in/ns/ext/time#> .
@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .
@prefix units: <http://lv2plug.in/ns/extensions/units#> .
@prefix urid: <http://lv2plug.in/ns/ext/urid#> .

)";

// A number as Turtle reads it: a decimal with a point, or an integer.
std::string decimal(double value) {
    // Sixty-four bytes hold any %.9g rendering of a double, which keeps nine significant digits,
    // so 0.1 prints as 0.1 rather than its full binary expansion.
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    std::string shown = text;
    // Without a point or an exponent Turtle would read an integer: 50 prints as "50" and becomes
    // "50.0", while 0.25 or 1e+20 pass unchanged.
    if (shown.find_first_of(".e") == std::string::npos) {
        shown += ".0";
    }
    return shown;
}

// Truncates toward zero, so 2.9 gives "2" and -0.5 gives "0".
std::string integer(double value) {
    return std::to_string(static_cast<long long>(value));
}

// Wraps the text in angle brackets as an IRI reference; a relative text such as a binary's file
// name is resolved by the reader against the file it appears in.
std::string uri(const std::string& text) {
    return "<" + text + ">";
}

// The manifest and the presets file both build a preset's subject here, so the two files name the
// same preset identically.
std::string presetUri(const FactoryPreset& preset) {
    return uri(std::string(kTarvokinLv2PresetPrefix) + preset.symbol);
}

// The parameter's symbol and name, with the step number for per-step ones.
std::string symbolOf(int index) {
    // The group is dereferenced without a check, so the index must belong to a group. In a group
    // of 16 whose first index is 10, index 12 gives the group's symbol followed by 3; a group of
    // one gives the bare symbol.
    const ParameterGroup& group = *parameterGroup(index);
    return group.count > 1 ? group.symbol + std::to_string(index - group.first + 1) : group.symbol;
}

std::string nameOf(int index) {
    // Uses the same numbering as symbolOf, joined with a space: index 12 in that group gives the
    // panel name, a space, then 3.
    const ParameterGroup& group = *parameterGroup(index);
    return group.count > 1
               ? std::string(group.panelName) + " " + std::to_string(index - group.first + 1)
               : group.panelName;
}

// A value in the port's own form: integers for the integer ports.
std::string portValue(int index, double value) {
    // Percent ports keep their fractions through decimal; every other kind goes through integer,
    // which truncates, so a default of 3.0 is written as 3.
    return parameterGroup(index)->panelTerms == ShownInPanel::Percent ? decimal(value)
                                                                      : integer(value);
}

// The plug-in's minor version grows with the project's major and minor and
// stays even, as LV2 asks of a release; the micro version is the patch.
struct Lv2Version {
    int minor;
    int micro;
};

Lv2Version lv2Version(const std::string& projectVersion) {
    int major = 0, minor = 0, patch = 0;
    // sscanf stops at the first field it cannot read and leaves the rest at 0, so "1.4" gives
    // patch 0 and text with no leading number gives 0.0.0.
    std::sscanf(projectVersion.c_str(), "%d.%d.%d", &major, &minor, &patch);
    // For example, "1.3.2" gives minor 2 × (100 + 3) = 206 and micro 2; the doubling keeps the
    // minor even for any input.
    return {2 * (100 * major + minor), patch};
}

void writeParameterPort(std::ostream& out, int index) {
    const ParameterGroup& group = *parameterGroup(index);
    const PanelTermsRange range = panelTermsRange(index);
    // The port's body is written without a closing separator: the last property has no " ;", so
    // each case below begins with " ;\n" and the caller closes the bracket. Default, minimum and
    // maximum come in panel terms, the same units the UI writes to the port.
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << parameterPort(index) << " ;\n"
        << "        lv2:symbol \"" << symbolOf(index) << "\" ;\n"
        << "        lv2:name \"" << nameOf(index) << "\" ;\n"
        << "        lv2:default " << portValue(index, defaultInPanelTerms(index)) << " ;\n"
        << "        lv2:minimum " << portValue(index, range.minimum) << " ;\n"
        << "        lv2:maximum " << portValue(index, range.maximum);
    // A kind that matches no case here gets neither a unit nor a port property.
    switch (group.panelTerms) {
    case ShownInPanel::Percent:
        out << " ;\n        units:unit units:pc"; // LV2's percent unit
        break;
    case ShownInPanel::Toggle:
        out << " ;\n        lv2:portProperty lv2:integer , lv2:toggled";
        break;
    case ShownInPanel::Count:
        out << " ;\n        lv2:portProperty lv2:integer";
        break;
    case ShownInPanel::Entry:
        out << " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
        // The scale points are the note table's entries, valued from 0 to kNumNoteValues − 1 in
        // table order, so the port's integer value indexes kNoteValueText.
        for (int note = 0; note < kNumNoteValues; ++note) {
            out << " ;\n        lv2:scalePoint [ rdfs:label \"" << kNoteValueText[note]
                << "\" ; rdf:value " << note << " ]";
        }
        break;
    }
}

std::string pluginTtl(const std::string& version, bool withUi) {
    const Lv2Version lv2 = lv2Version(version);
    std::ostringstream out;
    // Every plug-in property ends in " ;", so the optional ui:ui line and the port list can follow
    // it.
    out << kPrefixes << uri(kTarvokinLv2Uri) << "\n"
        << "    a lv2:Plugin , lv2:GatePlugin , doap:Project ;\n"
        << "    doap:name \"Tarvokin\" ;\n"
        << "    doap:license <https://spdx.org/licenses/MIT> ;\n"
        << "    doap:maintainer [ foaf:name \"mirel-dovka\" ] ;\n"
        << "    rdfs:comment \"A tempo-synced stereo step gate: 16 steps with probability and "
           "legato, locked to the song position.\" ;\n"
        << "    lv2:minorVersion " << lv2.minor << " ;\n"
        << "    lv2:microVersion " << lv2.micro << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n";
    // ui:ui appears only when a UI binary was given, the same condition under which the manifest
    // declares the UI.
    if (withUi) {
        out << "    ui:ui " << uri(kTarvokinLv2UiUri) << " ;\n";
    }
    // The four audio ports take indexes 0 to 3 from the loop counter; each block ends by closing
    // its bracket and opening the next port's.
    const char* audio[][3] = {{"lv2:InputPort", "in_left", "In left"},
                              {"lv2:InputPort", "in_right", "In right"},
                              {"lv2:OutputPort", "out_left", "Out left"},
                              {"lv2:OutputPort", "out_right", "Out right"}};
    out << "    lv2:port [\n";
    for (int port = 0; port < 4; ++port) {
        out << "        a lv2:AudioPort , " << audio[port][0] << " ;\n"
            << "        lv2:index " << port << " ;\n"
            << "        lv2:symbol \"" << audio[port][1] << "\" ;\n"
            << "        lv2:name \"" << audio[port][2] << "\"\n    ] , [\n";
    }
    // The enabled port's last line has no separator because each parameter port below begins by
    // closing it.
    out << "        a lv2:InputPort , atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports time:Position ;\n"
        << "        lv2:portProperty lv2:connectionOptional ;\n"
        << "        lv2:index " << kPortSongPosition << " ;\n"
        << "        lv2:symbol \"position\" ;\n"
        << "        lv2:name \"Song position\"\n    ] , [\n"
        << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << kPortEnabled << " ;\n"
        << "        lv2:symbol \"enabled\" ;\n"
        << "        lv2:name \"Enabled\" ;\n"
        << "        lv2:designation lv2:enabled ;\n"
        << "        lv2:portProperty lv2:integer , lv2:toggled ;\n"
        << "        lv2:default 1 ;\n"
        << "        lv2:minimum 0 ;\n"
        << "        lv2:maximum 1\n";
    // Parameter ports are written in table order at parameterPort(index); each iteration closes
    // the previous port first, and the line after the loop closes the last one and ends the
    // statement.
    for (int index = 0; index < kNumParams; ++index) {
        out << "    ] , [\n";
        writeParameterPort(out, index);
        out << "\n";
    }
    out << "    ] .\n";
    return out.str();
}

// The UI: an X11 UI embedded in the host's window (ui:parent), driven by the
// host's idle calls, sized once through ui:resize and never by the user,
// touching the ports it drags where the host lets it. It uses no URID: it
// writes floats to control ports, which takes none.
std::string uiTtl() {
    std::ostringstream out;
    out << kPrefixes << uri(kTarvokinLv2UiUri) << "\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
        << "    lv2:optionalFeature ui:noUserResize , ui:resize , ui:touch ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
    return out.str();
}

std::string presetsTtl() {
    std::ostringstream out;
    out << kPrefixes;
    for (const FactoryPreset& preset : factoryPresets()) {
        out << presetUri(preset) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << uri(kTarvokinLv2Uri) << " ;\n"
            << "    rdfs:label \"" << preset.name << "\" ;\n"
            << "    rdfs:comment \"" << preset.description << "\" ;\n"
            << "    lv2:port";
        // Every parameter is listed by its port symbol with a decimal value, integer ports
        // included; the first port opens with " [" and the rest with " , [", so the ports form one
        // comma-separated object list.
        for (int index = 0; index < kNumParams; ++index) {
            out << (index == 0 ? " [\n" : " , [\n") << "        lv2:symbol \"" << symbolOf(index)
                << "\" ;\n        pset:value " << decimal(presetValue(preset, index)) << "\n    ]";
        }
        out << " .\n\n";
    }
    return out.str();
}

// The manifest names the DSP binary and points to the other files; the UI file is listed and the
// UI declared only when uiBinary is not empty.
std::string manifestTtl(const std::string& dspBinary, const std::string& uiBinary) {
    std::ostringstream out;
    // Hosts load the plug-in's data, not the UI's: the UI's features come
    // with the plug-in's (jalv reads ui:noUserResize there).
    out << kPrefixes << uri(kTarvokinLv2Uri) << "\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary " << uri(dspBinary) << " ;\n"
        << "    rdfs:seeAlso <tarvokin.ttl>" << (uiBinary.empty() ? "" : " , <tarvokin_ui.ttl>")
        << " .\n\n";
    if (!uiBinary.empty()) {
        out << uri(kTarvokinLv2UiUri) << "\n"
            << "    a ui:X11UI ;\n"
            << "    ui:binary " << uri(uiBinary) << " ;\n"
            << "    rdfs:seeAlso <tarvokin_ui.ttl> .\n\n";
    }
    // Each preset is also announced here, with its plug-in and a pointer to presets.ttl, so a
    // reader of the manifest learns of it before loading that file.
    for (const FactoryPreset& preset : factoryPresets()) {
        out << presetUri(preset) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << uri(kTarvokinLv2Uri) << " ;\n"
            << "    rdfs:seeAlso <presets.ttl> .\n\n";
    }
    return out.str();
}

// Binary mode writes the newlines exactly as given. The stream's state after the write is the
// result: false when the file could not be opened, for example in a directory that does not exist,
// or when the write failed.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
    // The program takes three or four arguments after its name; any other count prints the usage
    // and exits with 2, apart from the failure code 1 below.
    if (argc < 4 || argc > 5) {
        std::cerr << "usage: lv2_bundle_ttl OUT_DIR VERSION DSP_BINARY [UI_BINARY]\n";
        return 2;
    }
    const std::string dir = argv[1];
    // An empty UI binary name means no UI: no UI file, no ui:ui link and no UI entry in the
    // manifest.
    const std::string uiBinary = argc == 5 ? argv[4] : "";
    // The && chain writes the manifest, the plug-in, the presets and then the UI file, and stops
    // at the first failure, so earlier files may remain while later ones are missing.
    const bool written = writeFile(dir + "/manifest.ttl", manifestTtl(argv[3], uiBinary)) &&
                         writeFile(dir + "/tarvokin.ttl", pluginTtl(argv[2], !uiBinary.empty())) &&
                         writeFile(dir + "/presets.ttl", presetsTtl()) &&
                         (uiBinary.empty() || writeFile(dir + "/tarvokin_ui.ttl", uiTtl()));
    if (!written) {
        std::cerr << "lv2_bundle_ttl: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
