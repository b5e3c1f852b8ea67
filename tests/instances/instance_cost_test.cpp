// The heap a live instance of the built module keeps, with its editor closed:
// the panel bitmaps are decoded once per module, so an instance holds little
// more than its parameters, programs and small editor object.
#include "hosting/vst2/hosting.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the sanitizer runtime; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
#include <windows.h>
#else
#include <malloc.h>
#endif

namespace {

// Bytes the process has allocated and not freed.
std::int64_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer's allocator replaces malloc.
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(_WIN32)
    // The C runtime's malloc takes its blocks from Win32 heaps.
    std::array<HANDLE, 64> heaps{};
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    std::int64_t total = 0;
    for (DWORD h = 0; h < count && h < heaps.size(); ++h) {
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[h], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                total += static_cast<std::int64_t>(entry.cbData);
            }
        }
    }
    return total;
#else
    const struct mallinfo2 info = mallinfo2();
    // Small blocks in the arenas plus large ones mapped on their own.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode) {
    return effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.0f);
}

constexpr int kInstances = 16;
constexpr std::int64_t kBudgetPerInstance = 32 * 1024;

class InstanceCost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module = hosting::PluginModule::load(TARVOKIN_MODULE_PATH, &error);
        ASSERT_NE(module, nullptr) << error;
        // The first instance pays what the module pays once: the decoded
        // bitmaps, the drawing copies and the editor's first-use state. A
        // first round of instances lets the process's own bookkeeping grow.
        first = create();
        ASSERT_NE(first, nullptr);
        openAndCloseEditor(first);
        for (AEffect*& effect : instances) {
            effect = create();
            ASSERT_NE(effect, nullptr);
            openAndCloseEditor(effect);
        }
        closeAll();
    }
    void TearDown() override {
        closeAll();
        if (first != nullptr) {
            dispatch(first, effClose);
        }
    }

    AEffect* create() {
        AEffect* effect = module->entry()(&hosting::quietHostCallback);
        if (effect != nullptr) {
            dispatch(effect, effOpen);
        }
        return effect;
    }
    void closeAll() {
        for (AEffect*& effect : instances) {
            if (effect != nullptr) {
                dispatch(effect, effClose);
                effect = nullptr;
            }
        }
    }
    static void openAndCloseEditor(AEffect* effect) {
        // No parent window: the panel is built and drawn offscreen.
        ASSERT_EQ(dispatch(effect, effEditOpen), 1);
        dispatch(effect, effEditIdle);
        dispatch(effect, effEditClose);
    }

    std::unique_ptr<hosting::PluginModule> module;
    AEffect* first = nullptr;
    std::array<AEffect*, kInstances> instances{};
};

TEST_F(InstanceCost, ALiveInstanceKeepsLittleHeapWithItsEditorClosed) {
    const std::int64_t before = heapInUse();
    for (AEffect*& effect : instances) {
        effect = create();
        ASSERT_NE(effect, nullptr);
    }
    const std::int64_t perInstance = (heapInUse() - before) / kInstances;
    EXPECT_LE(perInstance, kBudgetPerInstance) << "bytes per new instance";

    // After its panel was open and drawn once, an instance keeps no more.
    for (AEffect* effect : instances) {
        openAndCloseEditor(effect);
    }
    const std::int64_t perInstanceAfterEditor = (heapInUse() - before) / kInstances;
    EXPECT_LE(perInstanceAfterEditor, kBudgetPerInstance) << "bytes per instance after its editor";
    EXPECT_GT(perInstanceAfterEditor, 0) << "the measurement sees the instances";

    // Closing every instance gives it all back.
    closeAll();
    EXPECT_LE(heapInUse() - before, kBudgetPerInstance / 8) << "bytes left after closing all";
}

} // namespace
