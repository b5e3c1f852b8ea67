#include "core/step_random_state.h"

namespace StepRandom {
namespace {

// Static TLS on ELF: a module loaded by the host then needs no lazy per-thread
// allocation at the first draw on an audio thread.
#if defined(__ELF__)
#define TK_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define TK_STATIC_TLS
#endif

thread_local std::uint32_t state TK_STATIC_TLS = 1;

} // namespace

std::uint32_t loadThreadState() {
    return state;
}

void storeThreadState(std::uint32_t next) {
    state = next;
}

} // namespace StepRandom
