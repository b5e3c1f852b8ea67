// The record a new instance hands the host, read as raw bytes at the offsets
// of the wire format rather than through the interface header's struct: a host
// built with its own header sees exactly these bytes. The 32-bit build (144
// bytes) and the 64-bit one (192) each read their own column of the table.
#include "tests/abi/abi_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace abi_tests {
namespace {

constexpr bool kPointers32 = sizeof(void*) == 4;

struct Offsets {
    std::size_t bits32;
    std::size_t bits64;
    std::size_t here() const { return kPointers32 ? bits32 : bits64; }
};

// The record's layout as a host's header has it, one row per field.
constexpr Offsets kMagic{0, 0}, kDispatcher{4, 8}, kProcess{8, 16}, kSetParameter{12, 24},
    kGetParameter{16, 32}, kNumPrograms{20, 40}, kNumParams{24, 44}, kNumInputs{28, 48},
    kNumOutputs{32, 52}, kFlags{36, 56}, kResvd1{40, 64}, kResvd2{44, 72}, kInitialDelay{48, 80},
    kRealQualities{52, 84}, kOffQualities{56, 88}, kIoRatio{60, 92}, kObject{64, 96},
    kUser{68, 104}, kUniqueId{72, 112}, kVersion{76, 116}, kProcessReplacing{80, 120},
    kProcessDoubleReplacing{84, 128}, kFuture{88, 136}, kEnd{144, 192};

template <typename Value>
Value readAt(const AEffect* record, Offsets offset) {
    Value value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + offset.here(),
                sizeof value);
    return value;
}

TEST_F(TarvokinModule, TheRecordsNumbersSitAtTheirWireOffsets) {
    auto plugin = create();
    ASSERT_NE(plugin, nullptr);
    const AEffect* record = plugin->effect();
    struct Int32Field {
        const char* name;
        Offsets offset;
        std::int32_t expected;
    };
    const Int32Field fields[] = {
        {"magic", kMagic, 0x56737450},      {"numPrograms", kNumPrograms, 8},
        {"numParams", kNumParams, 38},      {"numInputs", kNumInputs, 2},
        {"numOutputs", kNumOutputs, 2},     {"flags", kFlags, 17}, // HasEditor | CanReplacing
        {"initialDelay", kInitialDelay, 0}, {"realQualities", kRealQualities, 0},
        {"offQualities", kOffQualities, 0}, {"uniqueID", kUniqueId, 0x746B3637}, // 'tk67'
        {"version", kVersion, 1},
    };
    for (const Int32Field& field : fields) {
        EXPECT_EQ(readAt<std::int32_t>(record, field.offset), field.expected)
            << field.name << " at " << field.offset.here();
    }
    EXPECT_EQ(readAt<float>(record, kIoRatio), 1.0f);
    EXPECT_EQ(readAt<std::intptr_t>(record, kResvd1), 0);
    EXPECT_EQ(readAt<std::intptr_t>(record, kResvd2), 0);
    EXPECT_NE(readAt<void*>(record, kObject), nullptr);
    EXPECT_EQ(readAt<void*>(record, kUser), plugin.get()); // as the host set it

    // The reserved tail runs to the record's end and is all zero.
    ASSERT_EQ(kEnd.here() - kFuture.here(), 56u);
    std::array<unsigned char, 56> future;
    std::memcpy(future.data(), reinterpret_cast<const unsigned char*>(record) + kFuture.here(),
                future.size());
    EXPECT_EQ(future, (std::array<unsigned char, 56>{}));
}

TEST_F(TarvokinModule, TheEntryFunctionsAtTheirWireOffsetsAreTheOnesAHostCalls) {
    auto plugin = create();
    ASSERT_NE(plugin, nullptr);
    plugin->open();
    AEffect* record = plugin->effect();

    const auto dispatcher = readAt<AEffectDispatcherProc>(record, kDispatcher);
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher(record, effGetVendorVersion, 0, 0, nullptr, 0.0f), 1000);
    char name[33] = {};
    EXPECT_EQ(dispatcher(record, effGetEffectName, 0, 0, name, 0.0f), 1);
    EXPECT_EQ(std::string(name), "Tarvokin");

    const auto setParameter = readAt<AEffectSetParameterProc>(record, kSetParameter);
    const auto getParameter = readAt<AEffectGetParameterProc>(record, kGetParameter);
    ASSERT_NE(setParameter, nullptr);
    ASSERT_NE(getParameter, nullptr);
    setParameter(record, 35, 0.25f); // Duratio
    EXPECT_FLOAT_EQ(getParameter(record, 35), 0.25f);
    EXPECT_FLOAT_EQ(plugin->getParameter(35), 0.25f);

    plugin->prepareToPlay(44100.0, 64);
    constexpr VstInt32 kFrames = 64;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::array<float, kFrames> inLeft, inRight, outLeft, outRight;
    inLeft.fill(0.5f);
    inRight.fill(-0.5f);
    outLeft.fill(nan);
    outRight.fill(nan);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};

    // The accumulating and double-precision entries leave the buffers alone;
    // the replacing entry writes every output sample.
    const auto process = readAt<AEffectProcessProc>(record, kProcess);
    ASSERT_NE(process, nullptr);
    process(record, inputs, outputs, kFrames);
    const auto untouched = [](const std::array<float, kFrames>& samples) {
        return std::all_of(samples.begin(), samples.end(), [](float s) { return std::isnan(s); });
    };
    EXPECT_TRUE(untouched(outLeft) && untouched(outRight));
    EXPECT_NE(readAt<AEffectProcessDoubleProc>(record, kProcessDoubleReplacing), nullptr);

    const auto processReplacing = readAt<AEffectProcessProc>(record, kProcessReplacing);
    ASSERT_NE(processReplacing, nullptr);
    const int timeRequestsBefore = plugin->timeRequestCount();
    processReplacing(record, inputs, outputs, kFrames);
    EXPECT_EQ(plugin->timeRequestCount(), timeRequestsBefore + 1);
    for (VstInt32 i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(std::isfinite(outLeft[i]) && std::isfinite(outRight[i])) << i;
        EXPECT_LE(std::fabs(outLeft[i]), 0.5f) << i;
        EXPECT_LE(std::fabs(outRight[i]), 0.5f) << i;
    }
}

} // namespace
} // namespace abi_tests
