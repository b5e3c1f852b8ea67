// One time:Position event as a host sends it: the keys it carries, each
// holding exactly the value that goes into the atom (a float-typed key's
// value already rounded to float), so a reader of the message knows what the
// plug-in reads.
#pragma once

#include <cstdint>
#include <optional>

namespace hosting {

struct PositionMessage {
    std::uint32_t frame = 0;              // the event's frame within the block
    std::int64_t songFrame = 0;           // time:frame, the transport's frame
    std::optional<double> speed;          // time:speed
    std::optional<std::int64_t> bar;      // time:bar (atom:Long)
    std::optional<double> barBeat;        // time:barBeat
    std::optional<std::int32_t> beatUnit; // time:beatUnit (atom:Int)
    std::optional<double> beatsPerBar;    // time:beatsPerBar
    std::optional<double> beatsPerMinute; // time:beatsPerMinute
    // speed, barBeat, beatsPerBar and beatsPerMinute as atom:Float (Ardour,
    // jalv), else atom:Double.
    bool floats = false;
};

} // namespace hosting
