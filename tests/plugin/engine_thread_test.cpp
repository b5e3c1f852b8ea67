// The host's two threads on one effect: the user-interface thread switches
// programs and reads texts while the audio thread automates parameters and
// processes. Run under ThreadSanitizer, this shows that every shared field is
// read and written as one whole value; the checks below hold in any build.
#include "tests/plugin/engine_test_support.h"

#include <array>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr int kRounds = 2000;

TEST(EngineThreads, ProgramSwitchesAndAutomationNeverLeaveAFieldOutOfRange) {
    setEditorFactoryMode(EditorFactoryMode::none); // the recording editor is single-threaded
    Tarvokin effect(nullptr);
    std::atomic<bool> outOfRange{false};

    std::thread audio([&] {
        std::array<float, 64> left{}, right{}, outLeft{}, outRight{};
        float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {outLeft.data(), outRight.data()};
        for (int round = 0; round < kRounds; ++round) {
            const float value = static_cast<float>(round % 11) / 10.0f;
            effect.setParameter(round % kNumParams, value);
            effect.processReplacing(inputs, outputs, static_cast<VstInt32>(left.size()));
            for (VstInt32 index : {16, 32, 33, 34}) {
                const float host = effect.getParameter(index);
                if (!(host >= 0.0f && host <= 1.0f)) {
                    outOfRange = true;
                }
            }
        }
    });

    char name[32];
    char text[16];
    for (int round = 0; round < kRounds; ++round) {
        effect.setProgram(round % kNumPrograms);
        effect.getProgramName(name);
        effect.getParameterDisplay(33, text);
        effect.getParameterDisplay(round % kNumParams, text);
    }
    audio.join();

    EXPECT_FALSE(outOfRange);
    effect.getParameterDisplay(32, text);
    const int steps = std::stoi(text);
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, 16);
}

// Reads the program name over and over for a while on this thread, while
// another thread runs change, and answers the first name that is not in
// valid (empty when every read was).
template <typename Change>
std::string firstStrangeName(Tarvokin& effect, const std::set<std::string>& valid, Change change) {
    std::atomic<bool> stop{false};
    std::thread other([&] {
        for (int round = 0; !stop.load(std::memory_order_relaxed); ++round) {
            change(round);
        }
    });
    std::string strange;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (strange.empty() && std::chrono::steady_clock::now() < end) {
        for (int read = 0; read < 1000; ++read) {
            char name[kMaxProgramNameLength + 1];
            effect.getProgramName(name);
            if (valid.count(name) == 0) {
                strange = name;
                break;
            }
        }
    }
    stop = true;
    other.join();
    return strange;
}

// A rename on one thread while another reads: every read is one whole name
// that was set, never a mix of two.
TEST(EngineThreads, ProgramNameReadDuringRenamesIsOneWholeName) {
    setEditorFactoryMode(EditorFactoryMode::none);
    Tarvokin effect(nullptr);
    char longName[] = "xxxxxxxxxxxxxxxxxxxxxxxx"; // all 24 characters
    char shortName[] = "yyyyyyyy";
    char defaultName[] = "Init";
    char* const names[] = {longName, shortName, defaultName};
    const std::string strange =
        firstStrangeName(effect, {longName, shortName, "Init 1"},
                         [&](int round) { effect.setProgramName(names[round % 3]); });
    EXPECT_EQ(strange, "") << "a torn name";
}

// Programs switched on one thread while another reads: a name is reported
// with the number of the program it belongs to. Even programs keep the
// default name ("Init 1", "Init 3", ...), odd ones have their own.
TEST(EngineThreads, ProgramNameReadDuringSwitchesBelongsToOneProgram) {
    setEditorFactoryMode(EditorFactoryMode::none);
    Tarvokin effect(nullptr);
    std::set<std::string> valid;
    for (int program = 0; program < kNumPrograms; ++program) {
        effect.setProgram(program);
        std::string name = "Program " + std::to_string(program + 1);
        if (program % 2 == 0) {
            name = "Init " + std::to_string(program + 1);
        } else {
            effect.setProgramName(name.data());
        }
        valid.insert(name);
    }
    const std::string strange = firstStrangeName(
        effect, valid, [&](int round) { effect.setProgram(round % kNumPrograms); });
    EXPECT_EQ(strange, "") << "a name with another program's number";
}

} // namespace
