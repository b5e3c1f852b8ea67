// The dispatcher, opcode by opcode: which operation each opcode reaches with
// which arguments, and how the result becomes the answer to the host.
#include "tests/shell/host_probe_effect.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Host buffer whose address the cases pass as ptr; the checks compare the address the operation
// receives, never the buffer's contents.
char gBuffer[256];
// A second address, so the editor's window and the speaker-arrangement value can be told apart
// from gBuffer.
char gWindow[16];
// Slots for the speaker-arrangement query: value carries the address of gInputSlot, and ptr
// carries that of gOutputSlot.
VstSpeakerArrangement* gInputSlot;
VstSpeakerArrangement* gOutputSlot;

// Used for sample rates that must be refused and for key-down opt values that must map to 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One dispatcher call and its expected outcome. When forced is set, it becomes the probe's
// forcedAnswer, the value its operations return. answer is what the dispatcher must return, and
// calls is the journal it must leave. Designated initializers must name the fields in this
// declared order.
struct DispatchCase {
    const char* name;
    VstInt32 opcode;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    void* ptr = nullptr;
    float opt = 0.0f;
    std::optional<VstIntPtr> forced = std::nullopt;
    VstIntPtr answer = 0;
    std::vector<ProbeCall> calls = {};
    // Every case has a ProbeEditor attached unless it sets this to false.
    bool withEditor = true;
};

// Turns an address into the integer value argument, for opcodes whose value carries a pointer.
VstIntPtr address(void* pointer) {
    return reinterpret_cast<VstIntPtr>(pointer);
}

// Rules read off these cases: programs 0 and 7 pass, while 8, -1 and INTPTR_MAX call nothing.
// Sample rates must be finite and above 0, and block sizes above 0. Mains value 0 suspends, and
// any other value, -5 included, resumes. Editor opcodes without an editor, the draw, mouse, key,
// top and sleep opcodes, and unknown opcodes such as -1, 80 and 1000 answer 0 without a call.
std::vector<DispatchCase> baseLayerCases() {
    void* b = gBuffer;
    // setChunk records the byte count 64 and then 1 for index 7, so a non-zero index arrives as a
    // preset flag of 1; a byte count of 0 or below calls nothing. getChunk passes its index 0 or 1
    // unchanged. effIdentify answers its fixed constant with no call.
    return {
        {.name = "open", .opcode = effOpen, .calls = {{"open"}}},
        {.name = "close", .opcode = effClose, .calls = {{"close"}}},
        {.name = "program 7", .opcode = effSetProgram, .value = 7, .calls = {{"setProgram", 7}}},
        {.name = "program 0", .opcode = effSetProgram, .value = 0, .calls = {{"setProgram", 0}}},
        {.name = "program 8 ignored", .opcode = effSetProgram, .value = 8},
        {.name = "program -1 ignored", .opcode = effSetProgram, .value = -1},
        {.name = "program huge ignored", .opcode = effSetProgram, .value = INTPTR_MAX},
        {.name = "get program",
         .opcode = effGetProgram,
         .forced = 5,
         .answer = 5,
         .calls = {{"getProgram"}}},
        {.name = "set program name",
         .opcode = effSetProgramName,
         .ptr = b,
         .calls = {{"setProgramName", 0, 0, 0, b}}},
        {.name = "get program name",
         .opcode = effGetProgramName,
         .ptr = b,
         .calls = {{"getProgramName", 0, 0, 0, b}}},
        {.name = "param label",
         .opcode = effGetParamLabel,
         .index = 3,
         .ptr = b,
         .calls = {{"getParameterLabel", 3, 0, 0, b}}},
        {.name = "param display",
         .opcode = effGetParamDisplay,
         .index = 4,
         .ptr = b,
         .calls = {{"getParameterDisplay", 4, 0, 0, b}}},
        {.name = "param name",
         .opcode = effGetParamName,
         .index = 5,
         .ptr = b,
         .calls = {{"getParameterName", 5, 0, 0, b}}},
        {.name = "vu", .opcode = effGetVu},
        {.name = "sample rate",
         .opcode = effSetSampleRate,
         .opt = 48000.0f,
         .calls = {{"setSampleRate", 0, 0, 0, nullptr, 48000.0f}}},
        {.name = "sample rate NaN ignored", .opcode = effSetSampleRate, .opt = kNaN},
        {.name = "sample rate inf ignored", .opcode = effSetSampleRate, .opt = kInf},
        {.name = "sample rate 0 ignored", .opcode = effSetSampleRate, .opt = 0.0f},
        {.name = "sample rate negative ignored", .opcode = effSetSampleRate, .opt = -44100.0f},
        {.name = "block size",
         .opcode = effSetBlockSize,
         .value = 512,
         .calls = {{"setBlockSize", 512}}},
        {.name = "block size 0 ignored", .opcode = effSetBlockSize, .value = 0},
        {.name = "block size negative ignored", .opcode = effSetBlockSize, .value = -5},
        {.name = "mains off", .opcode = effMainsChanged, .value = 0, .calls = {{"suspend"}}},
        {.name = "mains on", .opcode = effMainsChanged, .value = 1, .calls = {{"resume"}}},
        {.name = "mains -5", .opcode = effMainsChanged, .value = -5, .calls = {{"resume"}}},
        {.name = "get rect",
         .opcode = effEditGetRect,
         .ptr = b,
         .calls = {{"editor.getRect", 0, 0, 0, b}}},
        {.name = "get rect true",
         .opcode = effEditGetRect,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"editor.getRect", 0, 0, 0, b}}},
        {.name = "get rect no editor", .opcode = effEditGetRect, .ptr = b, .withEditor = false},
        {.name = "edit open",
         .opcode = effEditOpen,
         .ptr = gWindow,
         .forced = 1,
         .answer = 1,
         .calls = {{"editor.open", 0, 0, 0, gWindow}}},
        {.name = "edit open no editor", .opcode = effEditOpen, .ptr = gWindow, .withEditor = false},
        {.name = "edit close", .opcode = effEditClose, .calls = {{"editor.close"}}},
        {.name = "edit close no editor", .opcode = effEditClose, .withEditor = false},
        {.name = "edit idle", .opcode = effEditIdle, .calls = {{"editor.idle"}}},
        {.name = "edit idle no editor", .opcode = effEditIdle, .withEditor = false},
        {.name = "edit draw", .opcode = effEditDraw, .ptr = b},
        {.name = "edit mouse", .opcode = effEditMouse, .index = 1, .value = 1},
        {.name = "edit key", .opcode = effEditKey, .index = 65},
        {.name = "edit top", .opcode = effEditTop},
        {.name = "edit sleep", .opcode = effEditSleep},
        {.name = "identify", .opcode = effIdentify, .answer = 0x4E764566},
        {.name = "chunk preset",
         .opcode = effGetChunk,
         .index = 1,
         .ptr = b,
         .forced = 100,
         .answer = 100,
         .calls = {{"getChunk", 1, 0, 0, b}}},
        {.name = "chunk bank",
         .opcode = effGetChunk,
         .index = 0,
         .ptr = b,
         .calls = {{"getChunk", 0, 0, 0, b}}},
        {.name = "set chunk",
         .opcode = effSetChunk,
         .index = 7,
         .value = 64,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"setChunk", 64, 1, 0, b}}},
        {.name = "set chunk 0 bytes ignored", .opcode = effSetChunk, .value = 0, .ptr = b},
        {.name = "set chunk negative ignored", .opcode = effSetChunk, .value = -1, .ptr = b},
        {.name = "opcode -1", .opcode = -1, .index = 1, .value = 1, .ptr = b},
        {.name = "opcode 80", .opcode = 80, .index = 1, .value = 1, .ptr = b},
        {.name = "opcode 1000", .opcode = 1000, .ptr = b},
    };
}

// A forced answer of 9 from string2parameter comes back as 1, and setBypass receives 1 for value
// 2: both are reduced to 0 or 1. Signed answers such as -1 and -3 pass through unchanged. Where no
// answer is forced, the expected 1, -1, 2400 and 512 equal the base defaults checked in the base
// behaviour test.
std::vector<DispatchCase> extensionLayerCases() {
    // Key-down and key-up pass index unchanged, take the low byte of value, and take opt truncated
    // toward zero and then cut to its low byte. So 2.9 gives 2, -1.5 gives -1, whose low byte is
    // 0xFF, 300.7 gives 300 & 0xFF = 44, and value 0x1FF gives 0xFF. NaN, -inf and 1e20, which fit
    // no int, give 0.
    void* b = gBuffer;
    // The journal lists arguments in the operation's order: getProgramNameIndexed records value 4
    // before index 3, offlineNotify records the count 3 before the flag 1, and
    // setSpeakerArrangement records the input from value before the output in ptr. A null speaker
    // input, a negative offline count and a null ptr for the current MIDI program call nothing.
    // vendorSpecific is still called with a null ptr, and the speaker query is skipped only when
    // both slots are null. Copy program, connections, position, destination buffer, program
    // categories, error text, idle, icon, view position, keys required and block size and rate
    // answer 0 with no call.
    return {
        {.name = "events",
         .opcode = effProcessEvents,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"processEvents", 0, 0, 0, b}}},
        {.name = "automatable beyond the parameters",
         .opcode = effCanBeAutomated,
         .index = 99,
         .answer = 1,
         .calls = {{"canParameterBeAutomated", 99}}},
        {.name = "string to parameter",
         .opcode = effString2Parameter,
         .index = 2,
         .ptr = b,
         .forced = 9,
         .answer = 1,
         .calls = {{"string2parameter", 2, 0, 0, b}}},
        {.name = "program categories", .opcode = effGetNumProgramCategories},
        {.name = "program name indexed",
         .opcode = effGetProgramNameIndexed,
         .index = 3,
         .value = 4,
         .ptr = b,
         .calls = {{"getProgramNameIndexed", 4, 3, 0, b}}},
        {.name = "copy program", .opcode = effCopyProgram, .index = 1},
        {.name = "connect input", .opcode = effConnectInput, .index = 1, .value = 1},
        {.name = "connect output", .opcode = effConnectOutput, .index = 1, .value = 1},
        {.name = "input properties",
         .opcode = effGetInputProperties,
         .index = 1,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"getInputProperties", 1, 0, 0, b}}},
        {.name = "output properties",
         .opcode = effGetOutputProperties,
         .index = 0,
         .ptr = b,
         .calls = {{"getOutputProperties", 0, 0, 0, b}}},
        {.name = "category", .opcode = effGetPlugCategory, .calls = {{"getPlugCategory"}}},
        {.name = "current position", .opcode = effGetCurrentPosition},
        {.name = "destination buffer", .opcode = effGetDestinationBuffer},
        {.name = "offline notify",
         .opcode = effOfflineNotify,
         .index = 1,
         .value = 3,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"offlineNotify", 3, 1, 0, b}}},
        {.name = "offline notify negative count",
         .opcode = effOfflineNotify,
         .value = -1,
         .ptr = b},
        {.name = "offline prepare",
         .opcode = effOfflinePrepare,
         .value = 2,
         .ptr = b,
         .calls = {{"offlinePrepare", 2, 0, 0, b}}},
        {.name = "offline run",
         .opcode = effOfflineRun,
         .value = 2,
         .ptr = b,
         .calls = {{"offlineRun", 2, 0, 0, b}}},
        {.name = "variable io",
         .opcode = effProcessVarIo,
         .ptr = b,
         .calls = {{"processVariableIo", 0, 0, 0, b}}},
        {.name = "set speakers",
         .opcode = effSetSpeakerArrangement,
         .value = address(gWindow),
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"setSpeakerArrangement", address(gWindow), 0, 0, b}}},
        {.name = "set speakers null input",
         .opcode = effSetSpeakerArrangement,
         .value = 0,
         .ptr = b},
        {.name = "block size and rate", .opcode = effSetBlockSizeAndSampleRate, .value = 64},
        {.name = "bypass 2", .opcode = effSetBypass, .value = 2, .calls = {{"setBypass", 1}}},
        {.name = "bypass off", .opcode = effSetBypass, .value = 0, .calls = {{"setBypass", 0}}},
        {.name = "effect name",
         .opcode = effGetEffectName,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"getEffectName", 0, 0, 0, b}}},
        {.name = "error text", .opcode = effGetErrorText, .ptr = b},
        {.name = "vendor",
         .opcode = effGetVendorString,
         .ptr = b,
         .calls = {{"getVendorString", 0, 0, 0, b}}},
        {.name = "product",
         .opcode = effGetProductString,
         .ptr = b,
         .calls = {{"getProductString", 0, 0, 0, b}}},
        {.name = "vendor version",
         .opcode = effGetVendorVersion,
         .forced = 1000,
         .answer = 1000,
         .calls = {{"getVendorVersion"}}},
        {.name = "vendor specific",
         .opcode = effVendorSpecific,
         .index = 1,
         .value = -2,
         .ptr = b,
         .opt = 0.5f,
         .forced = -3,
         .answer = -3,
         .calls = {{"vendorSpecific", 1, -2, 0, b, 0.5f}}},
        {.name = "vendor specific null ptr passes",
         .opcode = effVendorSpecific,
         .index = 4,
         .calls = {{"vendorSpecific", 4}}},
        {.name = "can do",
         .opcode = effCanDo,
         .ptr = b,
         .forced = -1,
         .answer = -1,
         .calls = {{"canDo", 0, 0, 0, b}}},
        {.name = "tail size",
         .opcode = effGetTailSize,
         .forced = 44,
         .answer = 44,
         .calls = {{"getGetTailSize"}}},
        {.name = "idle", .opcode = effIdle},
        {.name = "icon", .opcode = effGetIcon},
        {.name = "view position", .opcode = effSetViewPosition, .index = 10, .value = 20},
        {.name = "parameter properties",
         .opcode = effGetParameterProperties,
         .index = 7,
         .ptr = b,
         .calls = {{"getParameterProperties", 7, 0, 0, b}}},
        {.name = "keys required", .opcode = effKeysRequired},
        {.name = "vst version",
         .opcode = effGetVstVersion,
         .answer = 2400,
         .calls = {{"getVstVersion"}}},
        {.name = "key down",
         .opcode = effEditKeyDown,
         .index = 65,
         .value = 3,
         .opt = 2.9f,
         .calls = {{"editor.onKeyDown", 65, 3, 2}}},
        {.name = "key down handled",
         .opcode = effEditKeyDown,
         .index = 65,
         .value = 3,
         .opt = 2.9f,
         .forced = 1,
         .answer = 1,
         .calls = {{"editor.onKeyDown", 65, 3, 2}}},
        {.name = "key down low bytes",
         .opcode = effEditKeyDown,
         .index = -7,
         .value = 0x1FF,
         .opt = -1.5f,
         .calls = {{"editor.onKeyDown", -7, 0xFF, 0xFF}}},
        {.name = "key down opt 300.7",
         .opcode = effEditKeyDown,
         .opt = 300.7f,
         .calls = {{"editor.onKeyDown", 0, 0, 300 & 0xFF}}},
        {.name = "key down opt NaN",
         .opcode = effEditKeyDown,
         .value = 1,
         .opt = kNaN,
         .calls = {{"editor.onKeyDown", 0, 1, 0}}},
        {.name = "key down opt -inf",
         .opcode = effEditKeyDown,
         .opt = -kInf,
         .calls = {{"editor.onKeyDown", 0, 0, 0}}},
        {.name = "key down opt 1e20",
         .opcode = effEditKeyDown,
         .opt = 1e20f,
         .calls = {{"editor.onKeyDown", 0, 0, 0}}},
        {.name = "key down no editor",
         .opcode = effEditKeyDown,
         .index = 65,
         .value = 3,
         .opt = 2.9f,
         .withEditor = false},
        {.name = "key up",
         .opcode = effEditKeyUp,
         .index = 66,
         .value = 4,
         .opt = 1.0f,
         .forced = 1,
         .answer = 1,
         .calls = {{"editor.onKeyUp", 66, 4, 1}}},
        {.name = "key up no editor", .opcode = effEditKeyUp, .index = 66, .withEditor = false},
        {.name = "knob mode",
         .opcode = effSetEditKnobMode,
         .value = 2,
         .forced = 1,
         .answer = 1,
         .calls = {{"editor.setKnobMode", 2}}},
        {.name = "knob mode no editor",
         .opcode = effSetEditKnobMode,
         .value = 2,
         .withEditor = false},
        {.name = "midi program name",
         .opcode = effGetMidiProgramName,
         .index = 9,
         .ptr = b,
         .forced = 3,
         .answer = 3,
         .calls = {{"getMidiProgramName", 9, 0, 0, b}}},
        {.name = "current midi program",
         .opcode = effGetCurrentMidiProgram,
         .index = 1,
         .ptr = b,
         .answer = -1,
         .calls = {{"getCurrentMidiProgram", 1, 0, 0, b}}},
        {.name = "current midi program without a record",
         .opcode = effGetCurrentMidiProgram,
         .index = 1,
         .answer = -1},
        {.name = "midi program category",
         .opcode = effGetMidiProgramCategory,
         .index = 2,
         .ptr = b,
         .calls = {{"getMidiProgramCategory", 2, 0, 0, b}}},
        {.name = "midi programs changed",
         .opcode = effHasMidiProgramsChanged,
         .index = 4,
         .calls = {{"hasMidiProgramsChanged", 4}}},
        {.name = "midi key name",
         .opcode = effGetMidiKeyName,
         .index = 5,
         .ptr = b,
         .forced = 1,
         .answer = 1,
         .calls = {{"getMidiKeyName", 5, 0, 0, b}}},
        {.name = "begin set program", .opcode = effBeginSetProgram, .calls = {{"beginSetProgram"}}},
        {.name = "end set program",
         .opcode = effEndSetProgram,
         .forced = 1,
         .answer = 1,
         .calls = {{"endSetProgram"}}},
        {.name = "get speakers",
         .opcode = effGetSpeakerArrangement,
         .value = address(&gInputSlot),
         .ptr = &gOutputSlot,
         .calls = {{"getSpeakerArrangement", address(&gInputSlot), 0, 0, &gOutputSlot}}},
        {.name = "get speakers null output",
         .opcode = effGetSpeakerArrangement,
         .value = address(&gInputSlot),
         .calls = {{"getSpeakerArrangement", address(&gInputSlot)}}},
        {.name = "get speakers null input",
         .opcode = effGetSpeakerArrangement,
         .ptr = &gOutputSlot,
         .calls = {{"getSpeakerArrangement", 0, 0, 0, &gOutputSlot}}},
        {.name = "get speakers nowhere", .opcode = effGetSpeakerArrangement},
        {.name = "shell plugin",
         .opcode = effShellGetNextPlugin,
         .ptr = b,
         .calls = {{"getNextShellPlugin", 0, 0, 0, b}}},
        {.name = "start", .opcode = effStartProcess, .calls = {{"startProcess"}}},
        {.name = "stop", .opcode = effStopProcess, .calls = {{"stopProcess"}}},
        {.name = "total samples 512",
         .opcode = effSetTotalSampleToProcess,
         .value = 512,
         .answer = 512,
         .calls = {{"setTotalSampleToProcess", 512}}},
        {.name = "pan law",
         .opcode = effSetPanLaw,
         .value = 1,
         .opt = 0.7f,
         .calls = {{"setPanLaw", 1, 0, 0, nullptr, 0.7f}}},
        {.name = "load bank",
         .opcode = effBeginLoadBank,
         .ptr = b,
         .forced = -1,
         .answer = -1,
         .calls = {{"beginLoadBank", 0, 0, 0, b}}},
        {.name = "load program",
         .opcode = effBeginLoadProgram,
         .ptr = b,
         .calls = {{"beginLoadProgram", 0, 0, 0, b}}},
        {.name = "precision",
         .opcode = effSetProcessPrecision,
         .value = 1,
         .calls = {{"setProcessPrecision", 1}}},
        {.name = "midi inputs",
         .opcode = effGetNumMidiInputChannels,
         .forced = 16,
         .answer = 16,
         .calls = {{"getNumMidiInputChannels"}}},
        {.name = "midi outputs",
         .opcode = effGetNumMidiOutputChannels,
         .calls = {{"getNumMidiOutputChannels"}}},
    };
}

#if INTPTR_MAX > INT32_MAX
// Only a 64-bit value can carry more than 32 bits to narrow.
std::vector<DispatchCase> wideValueCases() {
    // 2^32: added to small numbers, it sets a bit that narrowing to 32 bits drops, so 2^32 + 7
    // keeps 7.
    const VstIntPtr high = VstIntPtr{1} << 32;
    // Total samples and key codes are cut to their low bits, 7 and 0x41. Block size and program
    // beyond int32 are refused rather than narrowed to 512 and 0. Mains 2^32 counts as non-zero
    // and resumes.
    return {
        {.name = "total samples keep the low 32 bits",
         .opcode = effSetTotalSampleToProcess,
         .value = high + 7,
         .answer = 7,
         .calls = {{"setTotalSampleToProcess", 7}}},
        {.name = "block size beyond int32 ignored", .opcode = effSetBlockSize, .value = high + 512},
        {.name = "program 2^32 ignored", .opcode = effSetProgram, .value = high},
        {.name = "mains on 2^32", .opcode = effMainsChanged, .value = high, .calls = {{"resume"}}},
        {.name = "key virt low byte",
         .opcode = effEditKeyDown,
         .value = high + 0x141,
         .calls = {{"editor.onKeyDown", 0, 0x41, 0}}},
        {.name = "offline count beyond int32 ignored",
         .opcode = effOfflineRun,
         .value = high,
         .ptr = gBuffer},
    };
}
#else
// A 32-bit value has no high bits to lose, so this build has no such cases.
std::vector<DispatchCase> wideValueCases() {
    return {};
}
#endif

// Each case gets a fresh journal and effect, so calls and program state never carry over to the
// next case. forcedAnswer is set after the editor is attached and before the single dispatcher
// call, whose answer and journal are then compared.
void runCases(const std::vector<DispatchCase>& cases) {
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeJournal journal;
        ProbeEffect effect(journal);
        if (c.withEditor) {
            new ProbeEditor(effect, journal); // owned by the effect
        }
        journal.forcedAnswer = c.forced;
        AudioEffect& base = effect;
        EXPECT_EQ(base.dispatcher(c.opcode, c.index, c.value, c.ptr, c.opt), c.answer);
        // The ProbeCall lists compare as a whole, so an extra or missing call fails the case as
        // surely as a wrong argument does.
        EXPECT_EQ(journal.calls, c.calls);
        journal.calls.clear();
    }
}

TEST(Dispatcher, BaseLayer) {
    runCases(baseLayerCases());
}

TEST(Dispatcher, ExtensionLayer) {
    runCases(extensionLayerCases());
}

TEST(Dispatcher, WideValuesAreNarrowedOrRefused) {
    runCases(wideValueCases());
}

// The probe accepts programs 0 to 7, as the dispatch cases show, so 8 and -1 must leave program 7
// current.
TEST(Dispatcher, ProgramOutsideTheBankKeepsTheCurrentOne) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    effect.dispatcher(effSetProgram, 0, 7, nullptr, 0.0f);
    EXPECT_EQ(effect.dispatcher(effGetProgram, 0, 0, nullptr, 0.0f), 7);
    effect.dispatcher(effSetProgram, 0, 8, nullptr, 0.0f);
    effect.dispatcher(effSetProgram, 0, -1, nullptr, 0.0f);
    EXPECT_EQ(effect.dispatcher(effGetProgram, 0, 0, nullptr, 0.0f), 7);
}

// Both slots start at dummy, so finding nullptr in each afterwards shows that the query wrote
// both; the answer is 0.
TEST(Dispatcher, SpeakerArrangementQueryClearsBothPointers) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    VstSpeakerArrangement dummy{};
    VstSpeakerArrangement* input = &dummy;
    VstSpeakerArrangement* output = &dummy;
    EXPECT_EQ(effect.dispatcher(effGetSpeakerArrangement, 0, address(&input), &output, 0.0f), 0);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
}

// The NaN rate and the -64 block size come after valid ones and must leave 96000 and 64 in place.
TEST(Dispatcher, SampleRateAndBlockSizeReachTheEffect) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    effect.dispatcher(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    effect.dispatcher(effSetBlockSize, 0, 64, nullptr, 0.0f);
    effect.dispatcher(effSetSampleRate, 0, 0, nullptr, kNaN);
    effect.dispatcher(effSetBlockSize, 0, -64, nullptr, 0.0f);
    EXPECT_EQ(effect.getSampleRate(), 96000.0f);
    EXPECT_EQ(effect.getBlockSize(), 64);
}

} // namespace
