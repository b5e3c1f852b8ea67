// An effect whose program bank cannot be allocated is never handed out, and
// nothing of it is left behind. The global allocation functions of this test
// program count live blocks and refuse the bank's allocation on request.
#include "tests/plugin/engine_test_support.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
// These replacement allocation functions are global to the whole test program, so every allocation
// in it is counted.
std::atomic<long> liveBlocks{0};
std::atomic<bool> refuseBank{false};
std::atomic<int> refusals{0};

void* allocate(std::size_t size) noexcept {
    // malloc(0) may return null; asking for one byte keeps a zero-size new non-null.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        // Only successful allocations are counted, so a failure leaves the balance unchanged.
        ++liveBlocks;
    }
    return block;
}

void release(void* block) noexcept {
    if (block != nullptr) {
        --liveBlocks;
        std::free(block);
    }
}

void* allocateOrThrow(std::size_t size) {
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    // Refuses only a nothrow array allocation of exactly the bank's byte size, and only while
    // refuseBank is set.
    if (refuseBank && size == sizeof(TarvokinProgram) * kNumPrograms) {
        ++refusals;
        return nullptr;
    }
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
// The sized and nothrow deletes release through the same path, so every form of delete balances
// liveBlocks.
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}

namespace {

TEST(EffectAllocation, MissingBankMeansNoEffectAndNothingLeaked) {
    setEditorFactoryMode(EditorFactoryMode::recording);
    const long before = liveBlocks;
    refuseBank = true;
    AudioEffect* effect = createEffectInstance(nullptr);
    refuseBank = false;
    // Exactly one refusal shows that the bank request was the one that failed.
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(effect, nullptr);
    // An equal count means everything allocated before the refusal was freed again.
    EXPECT_EQ(liveBlocks, before);
    // The factory mode is restored so that later tests start without a recording editor.
    setEditorFactoryMode(EditorFactoryMode::none);
}

TEST(EffectAllocation, ClosingReleasesBankAndEditor) {
    setEditorFactoryMode(EditorFactoryMode::recording);
    const long before = liveBlocks;
    AudioEffect* effect = createEffectInstance(nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getEditor(), nullptr);
    EXPECT_GT(liveBlocks, before);
    delete effect;
    // Deleting the effect must free the bank, the editor and everything else it allocated.
    EXPECT_EQ(liveBlocks, before);
    setEditorFactoryMode(EditorFactoryMode::none);
}

} // namespace
