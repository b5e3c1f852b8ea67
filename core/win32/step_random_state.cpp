#include "core/step_random_state.h"

#include <atomic>
#include <windows.h>

namespace StepRandom {
namespace {

// MinGW's thread_local is emulated: the first use on each thread allocates
// the variable's storage, so the first step draw on a new audio thread would
// call the allocator inside processReplacing. A system TLS slot needs no
// storage of its own: the 32-bit state lives in the slot's pointer value,
// kept XOR 1 so that a thread's fresh slot (0) reads as the start state 1.
// The slot is taken when the DLL loads, when one of the first 64 (kept in
// the thread's own block) is normally free; a process that has used those
// up gives a later index, for which the system allocates a per-thread table
// once, at a thread's first store.
class ThreadState {
public:
    ThreadState() : slot(TlsAlloc()) {}
    ~ThreadState() {
        if (slot != TLS_OUT_OF_INDEXES) {
            TlsFree(slot);
        }
    }
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    std::uint32_t load() const {
        if (slot == TLS_OUT_OF_INDEXES) {
            return shared.load(std::memory_order_relaxed);
        }
        const auto stored = reinterpret_cast<std::uintptr_t>(TlsGetValue(slot));
        return static_cast<std::uint32_t>(stored) ^ 1u;
    }
    void store(std::uint32_t state) {
        if (slot == TLS_OUT_OF_INDEXES) {
            // No slot left in the process: one sequence shared by all threads.
            shared.store(state, std::memory_order_relaxed);
            return;
        }
        TlsSetValue(slot, reinterpret_cast<void*>(static_cast<std::uintptr_t>(state ^ 1u)));
    }

private:
    DWORD slot;
    std::atomic<std::uint32_t> shared{1};
};

ThreadState state;

} // namespace

std::uint32_t loadThreadState() {
    return state.load();
}

void storeThreadState(std::uint32_t next) {
    state.store(next);
}

} // namespace StepRandom
