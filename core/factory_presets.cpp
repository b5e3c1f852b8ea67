/*
 * Holds the factory presets as constant tables, each listing only the parameter settings that
 * differ from the defaults. factoryPresets exposes the list, and presetValue gives one parameter's
 * value in a preset, falling back to its default.
 */
#include "core/factory_presets.h"

#include "core/panel_terms.h"
#include "core/parameter_ids.h"

namespace {

// Steps count from 1, so prob(1) is kParamProbability itself and prob(3) is kParamProbability + 2;
// legato follows the same rule.
constexpr int prob(int step) {
    return kParamProbability + step - 1;
}
constexpr int legato(int step) {
    return kParamLegato + step - 1;
}

constexpr PresetSetting kProbability[] = {
    {kParamStep, 16}, {kParamDuration, 60}, {prob(1), 100}, {prob(2), 35},  {prob(3), 70},
    {prob(4), 20},    {prob(5), 100},       {prob(6), 50},  {prob(7), 25},  {prob(8), 80},
    {prob(9), 100},   {prob(10), 30},       {prob(11), 65}, {prob(12), 15}, {prob(13), 90},
    {prob(14), 45},   {prob(15), 60},       {prob(16), 40},
};

constexpr PresetSetting kTripletsLegato[] = {
    {kParamNote, 5}, // 1/8T
    {kParamStep, 12}, {kParamDuration, 35}, {prob(1), 100}, {prob(2), 0},    {prob(3), 100},
    {prob(4), 100},   {prob(5), 0},         {prob(6), 100}, {prob(7), 100},  {prob(8), 0},
    {prob(9), 100},   {prob(10), 100},      {prob(11), 0},  {prob(12), 100}, {legato(3), 1},
    {legato(4), 1},   {legato(9), 1},
};

constexpr PresetSetting kSoftPump[] = {
    {kParamNote, 1}, // 1/8
    {kParamDuration, 50},
    {kParamGateOff, 60}, // Mix 60 %: the closed gate keeps 40 %
    {kParamOutput, 90},
};

// Init has no settings, so every parameter keeps its default.
constexpr FactoryPreset kPresets[] = {
    {"Init", "default", "the default program: every other 1/16 step of 8 opens", {}},
    {"Probability", "probability",
     "16 steps of 1/16, each with its own chance to open, 60% duration", kProbability},
    {"Triplets legato", "triplets-legato",
     "12 steps of 1/8 triplets, short gates, legato steps 3-4 and 9 held through", kTripletsLegato},
    {"Soft pump", "mix", "1/8 steps at half duration, the closed gate kept at 40% (a softer pump)",
     kSoftPump},
};

} // namespace

std::span<const FactoryPreset> factoryPresets() {
    return kPresets;
}

double presetValue(const FactoryPreset& preset, int index) {
    // Starting from the default and scanning every setting means the last entry wins if an index
    // is listed twice.
    double value = defaultInPanelTerms(index);
    for (const PresetSetting& setting : preset.settings) {
        if (setting.index == index) {
            value = setting.value;
        }
    }
    return value;
}
