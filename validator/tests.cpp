/*
 * Lists each validation test once, with its name, a one-line summary and the function that runs
 * it; callers walk the returned span.
 */
#include "validator/tests.h"

namespace validator {

std::span<const ValidationTest> validationTests() {
    // Static storage keeps the array alive after the function returns, so the span handed out
    // never dangles; each run pointer takes a Context and records its own result there.
    static constexpr ValidationTest kTests[] = {
        {"scan", "entry points, record, identity texts, category", testScan},
        {"open", "cold and warm open, several instances at once", testOpen},
        {"programs", "names, switching, restoring", testPrograms},
        {"parameters", "texts, value round trip, automatable, string to value", testParameters},
        {"state", "a program's values and name survive a switch", testState},
        {"audio", "sample rates x block sizes, transport, tempo", testAudio},
        {"automation", "parameters changed every 32 frames", testAutomation},
        {"fuzz-parameters", "hostile parameter values, then audio", testFuzzParameters},
        {"threads", "parameters and programs set while audio runs", testThreads},
        {"editor", "open/close, with audio, automation, idle rates", testEditor},
        {"editor-stress", "editor at sample rate 0, before resume", testEditorStress},
        {"realtime", "no allocation, lock or system call in processReplacing", testRealtime},
    };
    return kTests;
}

} // namespace validator
