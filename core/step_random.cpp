/*
 * Advances this thread's linear congruential state and returns bits 16..30 of it, a value from 0
 * to 32767.
 */
#include "core/step_random.h"

#include "core/step_random_state.h"

#include <cstdint>

namespace StepRandom {

int draw() {
    const std::uint32_t next = loadThreadState() * 214013u + 2531011u; // wraps modulo 2^32
    storeThreadState(next);
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

} // namespace StepRandom
