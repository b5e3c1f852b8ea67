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
        if (!known_ || !sameBits(tempo, tempo_) || !sameBits(sampleRate, sampleRate_)) {
            tempo_ = tempo;
            sampleRate_ = sampleRate;
            advance_ = 1.0 / ((60.0 / tempo) * sampleRate);
            known_ = true;
        }
        return advance_;
    }

private:
    static bool sameBits(double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }

    bool known_ = false;
    double tempo_ = 0.0;
    double sampleRate_ = 0.0;
    double advance_ = 0.0;
};
