// Whether a rendered file is gated on a step grid: the level inside every
// step window, measured away from the declick ramps at its edges, must be the
// open level where the pattern opens the step and silence where it closes it.
// This is how the real-host checks judge what a host exported, without
// knowing the plug-in's exact samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace realhosts {

struct GridDescription {
    double tempo = 120.0;          // beats per minute
    double stepBeats = 0.25;       // a 1/16 note
    std::vector<bool> pattern;     // open steps, repeating from song position 0
    double edgeSeconds = 0.006;    // left out at each end of a window: the ramps
    std::int64_t offsetFrames = 0; // the file's frame at song position 0
    double fromSeconds = 0.0;      // song time to start judging from
    double untilSeconds = -1.0;    // song time to judge up to; negative: the file's end
};

// A step window judged wrong, on one channel.
struct StepFault {
    std::int64_t step; // counted from song position 0
    int channel;
    bool expectedOpen;
    double levelDb; // the window's RMS relative to the open level
};

struct GridVerdict {
    bool onGrid = false;
    std::string summary;           // one line: why not, or what was measured
    std::vector<StepFault> faults; // empty when the file is silent or too short
};

// channels[c] holds channel c's samples. A window is wrong when an open one
// is more than 6 dB below the channel's open level (the median of its open
// windows) or a closed one less than 40 dB below it. A channel below -60 dBFS
// is silent; fewer steps than one pattern is too short to judge.
GridVerdict judgeGrid(const std::vector<std::vector<float>>& channels, int sampleRate,
                      const GridDescription& grid);

// "1/16" -> 0.25 beats, "1/8T" -> 1/3, "1/4D" -> 1.5; 0 for anything else.
double noteValueBeats(const std::string& text);

// "10101010" -> open, closed, ...; empty for anything but 0s and 1s.
std::vector<bool> parsePattern(const std::string& text);

} // namespace realhosts
