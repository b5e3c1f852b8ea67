// The random choices of the generated test songs, from one seeded sequence.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

// Every helper draws from the one mt19937, so a seed fixes the whole sequence, and drawing values
// in another order changes every later draw.
class SongRandom {
public:
    explicit SongRandom(std::uint32_t seed) : generator(seed) {}

    std::uint32_t next() { return static_cast<std::uint32_t>(generator()); }
    // A uniform draw in [0, 1) compared with p, so a p of 0 is never true.
    bool chance(double p) { return between(0.0, 1.0) < p; }
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(generator);
    }
    int integer(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(generator);
    }
    // Picks one listed value with equal odds for each.
    int pick(std::initializer_list<int> values) {
        return values.begin()[integer(0, static_cast<int>(values.size()) - 1)];
    }

private:
    std::mt19937 generator;
};
