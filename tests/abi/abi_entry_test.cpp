// The module's exports, the entry point's answer to each host version, and
// the record a new instance hands the host.
#include "tests/abi/abi_support.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <vector>

namespace abi_tests {
namespace {

using hosting::HostedPlugin;
using hosting::HostState;

#if !defined(_WIN32)
// Collects the names in the module's dynamic symbol table by running nm on it and keeping the
// third field of each output line. A command that cannot start, a line that does not split into
// three fields, or a non-zero exit status each fail the current test without stopping it, so the
// caller may still compare against a partial set.
std::set<std::string> exportedSymbols(const std::string& path) {
    std::set<std::string> names;
    // Standard error is merged into the pipe, so an nm complaint reaches the parser as a line and
    // is reported as unexpected output instead of being lost.
    const std::string command = "nm -D --defined-only '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // "<address> <type> <name>"
        std::istringstream fields(line);
        std::string address, type, name;
        // Any fields after the third are ignored: a line "0000000000001130 T main" yields "main".
        if (fields >> address >> type >> name) {
            names.insert(name);
        } else {
            ADD_FAILURE() << "unexpected nm output: " << line;
        }
    }
    // pclose gives the command's exit status, and zero means nm read the file.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return names;
}

// The whole set is compared, so an extra exported name fails the test as surely as a missing one.
TEST_F(TarvokinModule, ExportsExactlyTheTwoEntryNames) {
    EXPECT_EQ(exportedSymbols(TARVOKIN_MODULE_PATH),
              (std::set<std::string>{"VSTPluginMain", "main"}));
}
#endif

// A record's contents apart from the two per-instance pointers, object and
// user, which differ between any two instances.
std::vector<unsigned char> sharedContents(const AEffect& record) {
    // The copy leaves the caller's record alone. The whole struct's bytes, padding included, are
    // then compared, so the two records must agree byte for byte outside the two cleared pointers.
    AEffect copy;
    std::memcpy(&copy, &record, sizeof copy);
    copy.object = nullptr;
    copy.user = nullptr;
    std::vector<unsigned char> bytes(sizeof copy);
    std::memcpy(bytes.data(), &copy, sizeof copy);
    return bytes;
}

// Both exported names must lead to the same creation. The fixture's default entry must be
// VSTPluginMain. Two instances made through the two names must be distinct records with equal
// shared contents, and the host must see the same sequence of request opcodes from each.
TEST_F(TarvokinModule, MainGivesExactlyWhatVSTPluginMainGives) {
    auto viaMain = module->entryNamed("main");
    auto viaVSTPluginMain = module->entryNamed("VSTPluginMain");
    ASSERT_NE(viaMain, nullptr);
    ASSERT_NE(viaVSTPluginMain, nullptr);
    EXPECT_EQ(module->entry(), viaVSTPluginMain);

    auto first = HostedPlugin::createWith(viaVSTPluginMain);
    auto second = HostedPlugin::createWith(viaMain);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Different addresses show that each call builds its own instance instead of handing back a
    // shared record.
    EXPECT_NE(first->effect(), second->effect());
    EXPECT_EQ(sharedContents(*first->effect()), sharedContents(*second->effect()));

    const auto firstLog = first->requests();
    const auto secondLog = second->requests();
    // Only opcodes are compared; the index, value and pointer arguments of each request are not.
    ASSERT_EQ(firstLog.size(), secondLog.size());
    for (std::size_t i = 0; i < firstLog.size(); ++i) {
        EXPECT_EQ(firstLog[i].opcode, secondLog[i].opcode) << "request " << i;
    }
    // With a null callback there is no host to ask for a version, and each entry must return no
    // record.
    EXPECT_EQ(viaMain(nullptr), nullptr);
    EXPECT_EQ(viaVSTPluginMain(nullptr), nullptr);
}

// A host callback of the test's own, to see every request of a creation
// that yields no record.
std::vector<std::pair<AEffect*, VstInt32>> versionZeroRequests;
// Logs each request and answers 0 to all of them, so the version query receives 0. The test clears
// the log before each entry name.
VstIntPtr VSTCALLBACK answerVersionZero(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr,
                                        void*, float) {
    versionZeroRequests.emplace_back(effect, opcode);
    return 0;
}

// Exactly one request may reach the host, the version query without a record, so the refusal must
// come before any instance is built or any further host call is made.
TEST_F(TarvokinModule, AHostAnsweringVersionZeroGetsNoRecordAndNothingIsCreated) {
    for (const char* name : {"VSTPluginMain", "main"}) {
        versionZeroRequests.clear();
        EXPECT_EQ(module->entryNamed(name)(&answerVersionZero), nullptr) << name;
        ASSERT_EQ(versionZeroRequests.size(), 1u) << name;
        EXPECT_EQ(versionZeroRequests[0].first, nullptr);
        EXPECT_EQ(versionZeroRequests[0].second, audioMasterVersion);
    }
}

// Negative and extreme answers also count as versions; only an exact zero refuses creation.
TEST_F(TarvokinModule, AnyNonZeroVersionGetsARecord) {
    std::vector<VstIntPtr> versions = {1, 2, 2400, 2500, -1, -2400, INTPTR_MIN, INTPTR_MAX};
    // On a 64-bit VstIntPtr, 1 << 32 is 4294967296. Its low 32 bits are all zero, so an answer cut
    // down to a 32-bit int would read as 0 and refuse creation.
    if constexpr (sizeof(VstIntPtr) > 4) {
        // Non-zero only above 32 bits: must not be narrowed to 0.
        versions.push_back(static_cast<VstIntPtr>(1) << 32);
    }
    for (VstIntPtr version : versions) {
        HostState state;
        state.version = version;
        std::string error;
        auto plugin = HostedPlugin::create(*module, state, &error);
        ASSERT_NE(plugin, nullptr) << "version " << version << ": " << error;
        const auto log = plugin->requests();
        // Every creation must start with the version query, and its pointer argument must be null.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].opcode, audioMasterVersion);
        EXPECT_EQ(log[0].ptr, nullptr);
    }
}

// Flags must be exactly HasEditor plus CanReplacing. The double-replacing bit stays clear even
// though the processDoubleReplacing pointer must still be filled in.
TEST_F(TarvokinModule, ANewRecordCarriesTheIdentityAndCapabilities) {
    auto plugin = create();
    ASSERT_NE(plugin, nullptr);
    const AEffect& record = *plugin->effect();
    EXPECT_EQ(record.magic, 0x56737450);
    EXPECT_EQ(record.numPrograms, 8);
    EXPECT_EQ(record.numParams, 38);
    EXPECT_EQ(record.numInputs, 2);
    EXPECT_EQ(record.numOutputs, 2);
    EXPECT_NE(record.flags & effFlagsCanReplacing, 0);
    EXPECT_EQ(record.flags & effFlagsCanDoubleReplacing, 0);
    EXPECT_EQ(record.flags, effFlagsHasEditor | effFlagsCanReplacing); // the panel attaches itself
    EXPECT_EQ(record.uniqueID, 0x746B3637);                            // 'tk67'
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(record.ioRatio, 1.0f);
    EXPECT_EQ(record.initialDelay, 0);
    EXPECT_EQ(record.realQualities, 0);
    EXPECT_EQ(record.offQualities, 0);
    EXPECT_EQ(record.resvd1, 0);
    EXPECT_EQ(record.resvd2, 0);
    EXPECT_NE(record.object, nullptr);
    EXPECT_EQ(record.user, plugin.get()); // the host's field, as the host set it
    // The reserved future bytes are compared against a zero buffer of the same size, so every one
    // of them must be zero.
    const char zeros[sizeof record.future] = {};
    EXPECT_EQ(std::memcmp(record.future, zeros, sizeof zeros), 0);
    EXPECT_NE(record.dispatcher, nullptr);
    EXPECT_NE(record.process, nullptr);
    EXPECT_NE(record.setParameter, nullptr);
    EXPECT_NE(record.getParameter, nullptr);
    EXPECT_NE(record.processReplacing, nullptr);
    EXPECT_NE(record.processDoubleReplacing, nullptr);
}

// Buffers of two channels filled with distinct values, to see whether a
// processing entry wrote anything.
template <typename Sample>
struct MarkedBuffers {
    // Frames per channel. The same count is passed to prepareToPlay, so no block is longer than
    // the prepared size.
    static constexpr VstInt32 kFrames = 64;
    // Channels 0 and 1 back the inputs, 2 and 3 the outputs; all four are checked afterwards.
    std::array<std::vector<Sample>, 4> samples;
    Sample* inputs[2];
    Sample* outputs[2];

    MarkedBuffers() {
        for (int channel = 0; channel < 4; ++channel) {
            samples[channel].resize(kFrames);
            for (VstInt32 i = 0; i < kFrames; ++i) {
                // Each sample is channel * 1000 + frame + 0.25, so channel 2, frame 5 holds
                // 2005.25. A cleared buffer or one copied from another channel differs from the
                // pattern, and every value is exact even in float.
                samples[channel][i] = static_cast<Sample>(channel * 1000 + i) + Sample(0.25);
            }
        }
        inputs[0] = samples[0].data();
        inputs[1] = samples[1].data();
        outputs[0] = samples[2].data();
        outputs[1] = samples[3].data();
    }
    // Rebuilds a fresh pattern and compares all four channels, so a write to an input counts as
    // well as a write to an output.
    bool untouched() const { return MarkedBuffers().samples == samples; }
};

// Calls the double and accumulating entries directly through the record after open and prepare.
// Both must leave every sample as it was filled and must not raise the host's time-request count.
TEST_F(TarvokinModule, TheDoubleAndAccumulatingProcessEntriesLeaveBuffersUntouched) {
    auto plugin = create();
    ASSERT_NE(plugin, nullptr);
    plugin->open();
    plugin->prepareToPlay(44100.0, MarkedBuffers<float>::kFrames);
    AEffect* record = plugin->effect();

    MarkedBuffers<double> doubles;
    record->processDoubleReplacing(record, doubles.inputs, doubles.outputs, doubles.kFrames);
    EXPECT_TRUE(doubles.untouched());

    MarkedBuffers<float> floats;
    record->process(record, floats.inputs, floats.outputs, floats.kFrames);
    EXPECT_TRUE(floats.untouched());
    EXPECT_EQ(plugin->timeRequestCount(), 0); // neither is the gate
}

} // namespace
} // namespace abi_tests
