// Plays a song through an LV2 instance block by block, sending its position
// to the plug-in's time:Position port in a host's style: what a host's
// process cycle does, and what a command-line host renders with.
#pragma once

#include "hosting/lv2/lv2_instance.h"
#include "hosting/lv2/position_message.h"
#include "hosting/lv2/position_sender.h"
#include "hosting/lv2/position_writer.h"
#include "hosting/lv2/song.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hosting {

class SongPlayer {
public:
    // The instance (and the song, copied) for the player's lifetime. A
    // plug-in without a time:Position port just runs.
    SongPlayer(Lv2Instance& instance, const Song& song, const HostStyle& style);

    // The next block: the events the host style sends for it, written to the
    // time:Position port, then the run. Answers the events sent (valid until
    // the next call).
    const std::vector<PositionMessage>& play(const float* const* inputs, float* const* outputs,
                                             std::uint32_t frames);

    // The song's frame the next block starts at.
    std::int64_t frame() const { return nextFrame; }
    const SongTimeline& timeline() const { return songTimeline; }

private:
    Lv2Instance& instance;
    SongTimeline songTimeline;
    PositionSender sender;
    PositionWriter writer;
    std::optional<std::uint32_t> timePort;
    std::int64_t nextFrame = 0;
    std::vector<PositionMessage> sent;
};

} // namespace hosting
