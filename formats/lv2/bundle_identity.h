// What hosts know the LV2 plug-in by: its URIs and the layout of its ports.
// The bundle's TTL is generated from these, the plug-in and its UI read
// them, so each is written once.
#pragma once

#include "core/parameter_ids.h"

#include <cstdint>

inline constexpr char kTarvokinLv2Uri[] = "urn:tarvokin:gate";
inline constexpr char kTarvokinLv2UiUri[] = "urn:tarvokin:gate#ui";
// A factory preset's URI is this followed by its symbol.
inline constexpr char kTarvokinLv2PresetPrefix[] = "urn:tarvokin:gate:preset:";

inline constexpr char kDspBinaryStem[] = "tarvokin_dsp";

// Port indices: the stereo audio ports, the song-position input, the host's
// bypass switch, then one control port per parameter in parameter order.
enum Lv2Port : std::uint32_t {
    kPortInputLeft = 0,
    kPortInputRight = 1,
    kPortOutputLeft = 2,
    kPortOutputRight = 3,
    kPortSongPosition = 4,
    kPortEnabled = 5,
    kPortFirstParameter = 6,
};

inline constexpr std::uint32_t kNumLv2Ports = kPortFirstParameter + kNumParams;

constexpr std::uint32_t parameterPort(int index) {
    return kPortFirstParameter + static_cast<std::uint32_t>(index);
}
