// The advance per sample in beats, 1 / ((60 / tempo) × sample rate), kept from
// block to block and computed again only when the tempo or the rate differs
// from the last one asked for, bit for bit: two divisions fewer on almost
// every block, and always the value the formula gives.
#pragma once

#include <bit>
#include <cstdint>

class AdvanceMemo {
public:
    double of(double tempo, double sampleRate) {
        if (!known || !sameBits(tempo, lastTempo) || !sameBits(sampleRate, lastSampleRate)) {
            lastTempo = tempo;
            lastSampleRate = sampleRate;
            advance = 1.0 / ((60.0 / tempo) * sampleRate);
            known = true;
        }
        return advance;
    }

private:
    static bool sameBits(double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }

    bool known = false;
    double lastTempo = 0.0;
    double lastSampleRate = 0.0;
    double advance = 0.0;
};
