// What one time:Position event says of the transport. Every key is
// optional: a host sends only what it knows or what changed.
#pragma once

#include <optional>

struct TimeUpdate {
    std::optional<double> bar;            // bars since the song's start
    std::optional<double> barBeat;        // beats (of beatUnit) into the bar
    std::optional<double> beatUnit;       // the note value of a beat: 4 for quarters
    std::optional<double> beatsPerBar;    // beats in a bar
    std::optional<double> beatsPerMinute; // tempo in beats of beatUnit
    std::optional<double> speed;          // transport speed: 0 stopped, 1 rolling
};
