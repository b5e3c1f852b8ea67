// A program name that host threads read and rename at the same time without a
// lock. Its version is odd while a rename is writing; a read keeps only a copy
// taken between two equal even versions, so it is always one whole name that
// was set. Renames of one name take turns on the version. Names never reach
// the audio thread, where a read that has to try again would not belong.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

using NameVersion = std::atomic<std::uint32_t>;

// Every character is written with release and read with acquire: a read that
// sees any character of a rename in progress also sees that rename's odd
// version when it checks the version again, so the copy is dropped.
template <std::size_t N>
void readVersionedName(const char (&name)[N], const NameVersion& version, char (&copy)[N]) {
    for (;;) {
        const std::uint32_t before = version.load(std::memory_order_acquire);
        if ((before & 1u) == 0) {
            for (std::size_t i = 0; i < N; ++i) {
                copy[i] = std::atomic_ref<char>(const_cast<char&>(name[i]))
                              .load(std::memory_order_acquire);
            }
            if (version.load(std::memory_order_relaxed) == before) {
                return;
            }
        }
        std::this_thread::yield(); // a rename is at work
    }
}

template <std::size_t N>
void writeVersionedName(char (&name)[N], NameVersion& version, const char (&source)[N]) {
    std::uint32_t current = version.load(std::memory_order_relaxed);
    while ((current & 1u) != 0 ||
           !version.compare_exchange_weak(current, current + 1u, std::memory_order_acquire)) {
        std::this_thread::yield(); // another rename of this name is at work
        current = version.load(std::memory_order_relaxed);
    }
    for (std::size_t i = 0; i < N; ++i) {
        std::atomic_ref<char>(name[i]).store(source[i], std::memory_order_release);
    }
    version.store(current + 2u, std::memory_order_release);
}
