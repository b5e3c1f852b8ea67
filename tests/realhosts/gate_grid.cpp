/*
 * Measures whether each channel of a rendered file follows an on/off step pattern, given a tempo,
 * a step length and a span of song time. judgeGrid cuts every channel into one window per whole
 * step, trims edgeSeconds off both ends of each window and takes its RMS. It then compares each
 * window in dB with the channel's open level, which is the larger of the medians of the open and
 * closed windows. Faults from all channels go into one verdict, and its summary tells apart a
 * clean grid, an ungated signal, silence, too little audio and scattered faults. noteValueBeats
 * and parsePattern turn command-line text into the step length and the pattern.
 */
#include "tests/realhosts/gate_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace realhosts {
namespace {

// Both thresholds are in dB relative to the channel's open level, and the tests below use strict
// comparisons, so exactly -6 dB still counts as open.
constexpr double kOpenToleranceDb = -6.0;  // an open window may sit this far below
constexpr double kClosedCeilingDb = -40.0; // a closed window must sit below this
// Unlike the two above, this is measured against full scale, not against the open level.
constexpr double kSilenceDbfs = -60.0;     // an open level below this is silence
constexpr std::size_t kFaultsListed = 5;

// A zero or negative ratio maps to -300 dB so log10 never sees zero; loudestClosedDb starts from
// the same floor.
double decibels(double ratio) {
    return ratio > 0.0 ? 20.0 * std::log10(ratio) : -300.0;
}

// Averages the squares over the half-open range [begin, end). An empty or inverted range gives 0,
// which happens when edgeSeconds reaches half a step. Callers must keep the range inside samples.
double rootMeanSquare(const std::vector<float>& samples, std::int64_t begin, std::int64_t end) {
    double sum = 0.0;
    for (std::int64_t i = begin; i < end; ++i) {
        const double value = samples[static_cast<std::size_t>(i)];
        sum += value * value;
    }
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Takes its argument by value, so nth_element reorders a copy. With an even count it returns the
// upper of the two middle values: {1, 2, 3, 4} gives 3.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string describe(const StepFault& fault) {
    char text[160];
    std::snprintf(text, sizeof text, "step %lld (channel %d) should be %s but is at %.1f dB",
                  static_cast<long long>(fault.step), fault.channel,
                  fault.expectedOpen ? "open" : "closed", fault.levelDb);
    return text;
}

} // namespace

// Returns a length in quarter-note beats, computed as 4 / denominator times a factor. "1/16" gives
// 4/16 = 0.25, "1/8T" gives 4/8 * 2/3 = 1/3, and "1/4D" gives 1 * 1.5 = 1.5.
double noteValueBeats(const std::string& text) {
    if (text.size() < 3 || text.compare(0, 2, "1/") != 0) {
        return 0.0;
    }
    std::string digits = text.substr(2);
    double factor = 1.0;
    if (digits.back() == 'T' || digits.back() == 't') {
        factor = 2.0 / 3.0;
        digits.pop_back();
    } else if (digits.back() == 'D' || digits.back() == 'd') {
        factor = 1.5;
        digits.pop_back();
    }
    // Allowing at most three digits keeps stoi in range and rejects "1/1234". A sign, as in
    // "1/-4", fails the digit test.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0.0;
    }
    const int denominator = std::stoi(digits);
    return denominator > 0 ? 4.0 / denominator * factor : 0.0;
}

// An empty result is the error signal, so empty text is rejected along with any character other
// than 0 or 1.
std::vector<bool> parsePattern(const std::string& text) {
    std::vector<bool> pattern;
    for (const char c : text) {
        if (c != '0' && c != '1') {
            return {};
        }
        pattern.push_back(c == '1');
    }
    return pattern;
}

GridVerdict judgeGrid(const std::vector<std::vector<float>>& channels, int sampleRate,
                      const GridDescription& grid) {
    GridVerdict verdict;
    if (channels.empty() || sampleRate <= 0 || grid.pattern.empty() || grid.tempo <= 0.0 ||
        grid.stepBeats <= 0.0) {
        verdict.summary = "nothing to judge: no channels, sample rate, pattern, tempo or step";
        return verdict;
    }
    // At 120 BPM with 0.25 beats per step, a step is 0.25 * 60 / 120 = 0.125 s. offsetFrames is
    // subtracted so that song time 0 lands on that frame.
    const double stepSeconds = grid.stepBeats * 60.0 / grid.tempo;
    const double fileSeconds =
        static_cast<double>(static_cast<std::int64_t>(channels[0].size()) - grid.offsetFrames) /
        sampleRate;
    const double until =
        grid.untilSeconds < 0.0 ? fileSeconds : std::min(grid.untilSeconds, fileSeconds);
    // The 1e-9 nudges keep a boundary that divides exactly, such as 4.0 / 0.125 = 32, from
    // slipping a step through rounding. Only whole steps inside the span are judged.
    const auto firstStep =
        static_cast<std::int64_t>(std::ceil(grid.fromSeconds / stepSeconds - 1e-9));
    const auto endStep = static_cast<std::int64_t>(std::floor(until / stepSeconds + 1e-9));
    const auto patternSize = static_cast<std::int64_t>(grid.pattern.size());
    if (firstStep < 0 || endStep - firstStep < patternSize) {
        verdict.summary =
            format("too short to judge: %.0f whole steps from %.3f s to %.3f s, "
                   "fewer than one pattern",
                   static_cast<double>(std::max<std::int64_t>(0, endStep - firstStep)),
                   grid.fromSeconds, until);
        return verdict;
    }

    double quietestOpenDb = 0.0;
    double quietestClosedDb = 0.0;
    double loudestClosedDb = -300.0;
    // Each channel overwrites this, so the summary reports the last channel's open level.
    double openLevelDbfs = 0.0;
    std::int64_t closedSteps = 0;
    std::int64_t closedFaults = 0;
    for (std::size_t channel = 0; channel < channels.size(); ++channel) {
        std::vector<double> levels;
        std::vector<double> openLevels;
        std::vector<double> closedLevels;
        for (std::int64_t step = firstStep; step < endStep; ++step) {
            const double begin = step * stepSeconds + grid.edgeSeconds;
            const double end = (step + 1) * stepSeconds - grid.edgeSeconds;
            // For step 3 at 48 kHz with 6 ms edges, the window runs from 0.381 s to 0.494 s, which
            // is frames 18288 to 23712 after the offset.
            levels.push_back(rootMeanSquare(channels[channel],
                                            grid.offsetFrames + std::llround(begin * sampleRate),
                                            grid.offsetFrames + std::llround(end * sampleRate)));
            // The step count starts at song position 0, not at fromSeconds, so the pattern stays
            // aligned to the song. The step is never negative here, so the index is valid.
            const bool open = grid.pattern[static_cast<std::size_t>(step % patternSize)];
            (open ? openLevels : closedLevels).push_back(levels.back());
        }
        if (openLevels.empty()) {
            verdict.summary = "the pattern opens no step: nothing to compare the closed steps with";
            return verdict;
        }
        // The open level is what the open steps have in common; where they
        // are quieter than the closed ones (an inverted grid), the closed
        // steps' level stands for it, so every step shows up as wrong.
        const double openLevel = std::max(median(openLevels), median(closedLevels));
        openLevelDbfs = decibels(openLevel);
        // A silent channel ends the judgement at once with no faults listed, even if earlier
        // channels had faults.
        if (openLevelDbfs < kSilenceDbfs) {
            verdict.summary = format("silent: channel %.0f is at %.1f dBFS",
                                     static_cast<double>(channel), openLevelDbfs);
            return verdict;
        }
        // This second pass needs openLevel, which exists only after every window of the channel
        // has been measured.
        for (std::int64_t step = firstStep; step < endStep; ++step) {
            const bool open = grid.pattern[static_cast<std::size_t>(step % patternSize)];
            const double levelDb =
                decibels(levels[static_cast<std::size_t>(step - firstStep)] / openLevel);
            if (open) {
                quietestOpenDb = std::min(quietestOpenDb, levelDb);
            } else {
                loudestClosedDb = std::max(loudestClosedDb, levelDb);
                quietestClosedDb = std::min(quietestClosedDb, levelDb);
                ++closedSteps;
            }
            if (open ? levelDb < kOpenToleranceDb : levelDb > kClosedCeilingDb) {
                verdict.faults.push_back({step, static_cast<int>(channel), open, levelDb});
                // Only closed-step faults are counted here; the "not gated" test below compares
                // this count with closedSteps.
                closedFaults += open ? 0 : 1;
            }
        }
    }

    const double steps = static_cast<double>(endStep - firstStep);
    if (verdict.faults.empty()) {
        verdict.onGrid = true;
        verdict.summary = format("on the grid: %.0f steps, open at %.1f dBFS (quietest %.1f dB), ",
                                 steps, openLevelDbfs, quietestOpenDb) +
                          format("closed at most %.1f dB", loudestClosedDb);
        return verdict;
    }
    const bool openStepsSound = quietestOpenDb >= kOpenToleranceDb;
    // Ungated means every open step is fine, every closed step is faulty, and even the quietest
    // closed step lies within 6 dB of the open level. That is the dry signal passing straight
    // through.
    if (openStepsSound && closedSteps > 0 && closedFaults == closedSteps &&
        quietestClosedDb > kOpenToleranceDb) {
        verdict.summary = format("not gated: every closed step sounds about as loud as the open "
                                 "ones (%.1f dB at the quietest), as the dry signal would",
                                 quietestClosedDb);
        return verdict;
    }
    // The denominator counts windows across all channels, so 32 steps in stereo give 64.
    verdict.summary = format("off the grid: %.0f of %.0f step windows wrong; ",
                             static_cast<double>(verdict.faults.size()),
                             steps * static_cast<double>(channels.size()));
    for (std::size_t i = 0; i < std::min(kFaultsListed, verdict.faults.size()); ++i) {
        verdict.summary += (i > 0 ? "; " : "") + describe(verdict.faults[i]);
    }
    return verdict;
}

} // namespace realhosts
