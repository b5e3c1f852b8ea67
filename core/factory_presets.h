// The factory settings: the default and the demo's musical settings, each a
// name and the parameters it changes from the default, in panel terms. The
// demo renders them and the LV2 bundle ships them as presets.
#pragma once

#include <span>

struct PresetSetting {
    int index;
    double value; // in panel terms (core/panel_terms.h)
};

struct FactoryPreset {
    const char* name;        // as a preset list shows it
    const char* symbol;      // a stable identifier, also the demo's file name
    const char* description; // what it plays
    std::span<const PresetSetting> settings;
};

// The default first, then the musical settings.
std::span<const FactoryPreset> factoryPresets();

// The preset's value of parameter index in panel terms: its setting, or the
// default's value where it sets none.
double presetValue(const FactoryPreset& preset, int index);
