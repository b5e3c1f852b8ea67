// Writes time:Position messages into an atom input's buffer as one
// sequence, with LV2's atom forge, as a host does before each run.
#pragma once

#include "hosting/lv2/lv2_instance.h"
#include "hosting/lv2/position_message.h"
#include "hosting/lv2/urid_map.h"

#include <cstddef>
#include <lv2/atom/forge.h>
#include <vector>

namespace hosting {

class PositionWriter {
public:
    explicit PositionWriter(UridMap& map);

    // The messages as the buffer's sequence (frames in audio samples), in
    // the order given. Answers how many were written: when they do not all
    // fit, the sequence holds the first ones, each whole.
    std::size_t write(const std::vector<PositionMessage>& messages, AtomBuffer& buffer);

private:
    bool writeOne(const PositionMessage& message);
    bool number(LV2_URID key, double value, bool asFloat);

    LV2_Atom_Forge forge;
    LV2_URID position;
    LV2_URID frameKey;
    LV2_URID speedKey;
    LV2_URID barKey;
    LV2_URID barBeatKey;
    LV2_URID beatUnitKey;
    LV2_URID beatsPerBarKey;
    LV2_URID beatsPerMinuteKey;
};

} // namespace hosting
