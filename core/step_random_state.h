// The calling thread's state of the step generator, kept by each platform in
// its own way (engine/posix, engine/win32) so that the first draw on a new
// audio thread allocates nothing. A thread's state starts at 1.
#pragma once

#include <cstdint>

namespace StepRandom {

std::uint32_t loadThreadState();
void storeThreadState(std::uint32_t state);

} // namespace StepRandom
