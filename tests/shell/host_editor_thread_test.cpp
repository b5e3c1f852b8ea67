// The host's editor calls belong to the thread that opened the editor: debug
// builds stop a host that sends one from another thread while it is open, and
// any thread may take the editor over once it is closed.
#include "tests/shell/host_probe_effect.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Sends one opcode from a thread of its own and waits for it.
VstIntPtr dispatchFromAnotherThread(AudioEffect& effect, VstInt32 opcode, void* ptr = nullptr) {
    VstIntPtr answer = 0;
    std::thread other([&] { answer = effect.dispatcher(opcode, 0, 0, ptr, 0.0f); });
    other.join();
    return answer;
}

struct EditorOpcode {
    const char* name;
    VstInt32 opcode;
};

const EditorOpcode kEditorOpcodes[] = {
    {"open", effEditOpen},
    {"close", effEditClose},
    {"idle", effEditIdle},
    {"get rect", effEditGetRect},
    {"key down", effEditKeyDown},
    {"key up", effEditKeyUp},
    {"knob mode", effSetEditKnobMode},
};

TEST(EditorThreadDeathTest, EditorCallsFromAnotherThreadWhileOpenStopADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check the editor's thread";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const EditorOpcode& call : kEditorOpcodes) {
        SCOPED_TRACE(call.name);
        ProbeJournal journal;
        ProbeEffect effect(journal);
        new ProbeEditor(effect, journal); // owned by the effect
        ERect* rect = nullptr;
        effect.dispatcher(effEditOpen, 0, 0, &rect, 0.0f);
        EXPECT_DEATH(dispatchFromAnotherThread(effect, call.opcode, &rect),
                     "thread other than the one that opened it");
        effect.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    }
#endif
}

TEST(EditorThread, AnyThreadMayUseTheEditorWhileItIsClosed) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    new ProbeEditor(effect, journal); // owned by the effect
    ERect* rect = nullptr;
    // The host asks for the size before it opens the window.
    dispatchFromAnotherThread(effect, effEditGetRect, &rect);
    effect.dispatcher(effEditOpen, 0, 0, &rect, 0.0f);
    effect.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    effect.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    // Closed: another thread opens, idles and closes it in turn.
    std::thread other([&] {
        effect.dispatcher(effEditOpen, 0, 0, &rect, 0.0f);
        effect.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
        effect.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    });
    other.join();
    // And this one again.
    effect.dispatcher(effEditOpen, 0, 0, &rect, 0.0f);
    effect.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);

    int opens = 0;
    int idles = 0;
    for (const ProbeCall& call : journal.calls) {
        opens += call.operation == "editor.open" ? 1 : 0;
        idles += call.operation == "editor.idle" ? 1 : 0;
    }
    EXPECT_EQ(opens, 3);
    EXPECT_EQ(idles, 2);
}

} // namespace
