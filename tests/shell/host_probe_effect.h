// A probe effect and editor for the effect base tests: every operation the
// dispatcher can reach records its call and answers the base behaviour, or a
// forced answer when a test wants to see how the dispatcher passes results on.
#pragma once

#include "formats/vst2/shell/aeff_editor.h"
#include "formats/vst2/shell/audio_effect_x.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// One record per probed operation: the operation's name, up to three integer arguments in a, b and
// c, one pointer argument and one float argument, with unused slots left at zero or null. Which
// argument lands in which slot depends on the operation; setChunk, for example, stores size in a,
// isPreset in b and data in pointer.
struct ProbeCall {
    std::string operation;
    VstIntPtr a = 0;
    VstIntPtr b = 0;
    VstIntPtr c = 0;
    const void* pointer = nullptr;
    float real = 0.0f;
    // The defaulted comparison checks every field, pointer by address, so a test can compare a
    // whole journal against a list of expected ProbeCall values.
    bool operator==(const ProbeCall&) const = default;
};

// Shared by the effect and its editor, and outliving both, so a test can see
// the order of calls up to and including destruction.
struct ProbeJournal {
    // Calls in the order they happened, appended by both the effect and its editor because they
    // share one journal.
    std::vector<ProbeCall> calls;
    // Empty means every reply() returns the base answer. Once set, it replaces the answer of every
    // operation that goes through reply(), editor ones included, until it is reset. Operations
    // that return nothing, idle, and getParameter's fixed 0.25 are never affected.
    std::optional<VstIntPtr> forcedAnswer;

    // The name is copied into a std::string, so the literal passed in need not outlive the record.
    void note(const char* operation, VstIntPtr a = 0, VstIntPtr b = 0, VstIntPtr c = 0,
              const void* pointer = nullptr, float real = 0.0f) {
        calls.push_back({operation, a, b, c, pointer, real});
    }

    // The base value is computed before reply() is entered, so the base method still runs, with
    // all its effects, even when a forced answer replaces its result.
    template <typename R>
    R reply(R base) const {
        if (!forcedAnswer) {
            return base;
        }
        // For bool results any nonzero forced value means true: a forced 5 makes
        // canParameterBeAutomated return true, while getVstVersion would return 5.
        if constexpr (std::is_same_v<R, bool>) {
            return *forcedAnswer != 0;
        } else {
            return static_cast<R>(*forcedAnswer);
        }
    }
};

// Every override first notes its call and then either forwards to AudioEffectX, passing the result
// through reply(), or just records.
class ProbeEffect : public AudioEffectX {
public:
    // With no host callback and no arguments beyond the journal, a test gets 8 programs and 38
    // parameters; the journal is held by reference and must outlive the effect.
    explicit ProbeEffect(ProbeJournal& journal, audioMasterCallback host = nullptr,
                         VstInt32 programs = 8, VstInt32 params = 38)
        : AudioEffectX(host, programs, params), journal(journal) {}
    // The note is made in the derived destructor, before the base part is torn down, so "~effect"
    // shows where destruction starts relative to any other noted call.
    ~ProbeEffect() override { journal.note("~effect"); }

    ProbeJournal& journal;

    // Fields of the base, for checks of what the operations stored.
    float storedSampleRate() const { return sampleRate; }
    // Read after setSampleRate or setBlockSize to check that the forwarded base call stored the
    // value, not only that the override was reached.
    VstInt32 storedBlockSize() const { return blockSize; }

    // These four lifecycle calls only record; the base versions are not run.
    void open() override { journal.note("open"); }
    void close() override { journal.note("close"); }
    void suspend() override { journal.note("suspend"); }
    void resume() override { journal.note("resume"); }
    // The rate goes in the float slot, and the base still stores it, which storedSampleRate()
    // exposes.
    void setSampleRate(float rate) override {
        journal.note("setSampleRate", 0, 0, 0, nullptr, rate);
        AudioEffectX::setSampleRate(rate);
    }
    void setBlockSize(VstInt32 size) override {
        journal.note("setBlockSize", size);
        AudioEffectX::setBlockSize(size);
    }
    // Records the frame count in a and the inputs address in pointer; outputs are neither recorded
    // nor written, and no base processing runs.
    void processReplacing(float** inputs, float** /*outputs*/, VstInt32 frames) override {
        journal.note("processReplacing", frames, 0, 0, inputs);
    }
    void setParameter(VstInt32 index, float value) override {
        journal.note("setParameter", index, 0, 0, nullptr, value);
    }
    // Always answers 0.25 regardless of index or forced answer, so a test can tell this value
    // passed through the dispatcher unchanged.
    float getParameter(VstInt32 index) override {
        journal.note("getParameter", index);
        return 0.25f;
    }
    VstInt32 getProgram() override {
        journal.note("getProgram");
        return journal.reply(AudioEffectX::getProgram());
    }
    // Forwards to the base so the current program really changes and a later getProgram reflects
    // it.
    void setProgram(VstInt32 program) override {
        journal.note("setProgram", program);
        AudioEffectX::setProgram(program);
    }
    // Only records the name buffer's address; the base is not called, so the stored program name
    // stays unchanged.
    void setProgramName(char* name) override { journal.note("setProgramName", 0, 0, 0, name); }
    void getProgramName(char* name) override {
        journal.note("getProgramName", 0, 0, 0, name);
        AudioEffectX::getProgramName(name);
    }
    void getParameterLabel(VstInt32 index, char* text) override {
        journal.note("getParameterLabel", index, 0, 0, text);
        AudioEffectX::getParameterLabel(index, text);
    }
    void getParameterDisplay(VstInt32 index, char* text) override {
        journal.note("getParameterDisplay", index, 0, 0, text);
        AudioEffectX::getParameterDisplay(index, text);
    }
    void getParameterName(VstInt32 index, char* text) override {
        journal.note("getParameterName", index, 0, 0, text);
        AudioEffectX::getParameterName(index, text);
    }
    // isPreset is stored as 0 or 1 in a, and the address of the caller's pointer slot goes in
    // pointer.
    VstInt32 getChunk(void** data, bool isPreset) override {
        journal.note("getChunk", isPreset, 0, 0, data);
        return journal.reply(AudioEffectX::getChunk(data, isPreset));
    }
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override {
        journal.note("setChunk", size, isPreset, 0, data);
        return journal.reply(AudioEffectX::setChunk(data, size, isPreset));
    }

    // From here on every override forwards to the base and filters the result through reply(), so
    // a forced answer shows how the dispatcher passes each return value on.
    VstInt32 processEvents(VstEvents* events) override {
        journal.note("processEvents", 0, 0, 0, events);
        return journal.reply(AudioEffectX::processEvents(events));
    }
    bool canParameterBeAutomated(VstInt32 index) override {
        journal.note("canParameterBeAutomated", index);
        return journal.reply(AudioEffectX::canParameterBeAutomated(index));
    }
    bool string2parameter(VstInt32 index, char* text) override {
        journal.note("string2parameter", index, 0, 0, text);
        return journal.reply(AudioEffectX::string2parameter(index, text));
    }
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override {
        journal.note("getProgramNameIndexed", category, index, 0, text);
        return journal.reply(AudioEffectX::getProgramNameIndexed(category, index, text));
    }
    bool getInputProperties(VstInt32 index, VstPinProperties* p) override {
        journal.note("getInputProperties", index, 0, 0, p);
        return journal.reply(AudioEffectX::getInputProperties(index, p));
    }
    bool getOutputProperties(VstInt32 index, VstPinProperties* p) override {
        journal.note("getOutputProperties", index, 0, 0, p);
        return journal.reply(AudioEffectX::getOutputProperties(index, p));
    }
    VstInt32 getPlugCategory() override {
        journal.note("getPlugCategory");
        return journal.reply(AudioEffectX::getPlugCategory());
    }
    bool offlineNotify(VstAudioFile* files, VstInt32 count, bool start) override {
        journal.note("offlineNotify", count, start, 0, files);
        return journal.reply(AudioEffectX::offlineNotify(files, count, start));
    }
    bool offlinePrepare(VstOfflineTask* tasks, VstInt32 count) override {
        journal.note("offlinePrepare", count, 0, 0, tasks);
        return journal.reply(AudioEffectX::offlinePrepare(tasks, count));
    }
    bool offlineRun(VstOfflineTask* tasks, VstInt32 count) override {
        journal.note("offlineRun", count, 0, 0, tasks);
        return journal.reply(AudioEffectX::offlineRun(tasks, count));
    }
    bool processVariableIo(VstVariableIo* io) override {
        journal.note("processVariableIo", 0, 0, 0, io);
        return journal.reply(AudioEffectX::processVariableIo(io));
    }
    bool setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out) override {
        // ProbeCall has a single pointer slot, so the input arrangement's address is kept as an
        // integer in a and the output one in pointer.
        journal.note("setSpeakerArrangement", reinterpret_cast<VstIntPtr>(in), 0, 0, out);
        return journal.reply(AudioEffectX::setSpeakerArrangement(in, out));
    }
    bool getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out) override {
        // Same layout as setSpeakerArrangement: the address of the input slot in a, the address of
        // the output slot in pointer.
        journal.note("getSpeakerArrangement", reinterpret_cast<VstIntPtr>(in), 0, 0, out);
        return journal.reply(AudioEffectX::getSpeakerArrangement(in, out));
    }
    bool setBypass(bool onOff) override {
        journal.note("setBypass", onOff);
        return journal.reply(AudioEffectX::setBypass(onOff));
    }
    bool getEffectName(char* text) override {
        journal.note("getEffectName", 0, 0, 0, text);
        return journal.reply(AudioEffectX::getEffectName(text));
    }
    bool getVendorString(char* text) override {
        journal.note("getVendorString", 0, 0, 0, text);
        return journal.reply(AudioEffectX::getVendorString(text));
    }
    bool getProductString(char* text) override {
        journal.note("getProductString", 0, 0, 0, text);
        return journal.reply(AudioEffectX::getProductString(text));
    }
    VstInt32 getVendorVersion() override {
        journal.note("getVendorVersion");
        return journal.reply(AudioEffectX::getVendorVersion());
    }
    // Records all four arguments: a and b in the integer slots, p in pointer and f in real.
    VstIntPtr vendorSpecific(VstInt32 a, VstIntPtr b, void* p, float f) override {
        journal.note("vendorSpecific", a, b, 0, p, f);
        return journal.reply(AudioEffectX::vendorSpecific(a, b, p, f));
    }
    VstInt32 canDo(char* text) override {
        journal.note("canDo", 0, 0, 0, text);
        return journal.reply(AudioEffectX::canDo(text));
    }
    VstInt32 getGetTailSize() override {
        journal.note("getGetTailSize");
        return journal.reply(AudioEffectX::getGetTailSize());
    }
    bool getParameterProperties(VstInt32 index, VstParameterProperties* p) override {
        journal.note("getParameterProperties", index, 0, 0, p);
        return journal.reply(AudioEffectX::getParameterProperties(index, p));
    }
    VstInt32 getVstVersion() override {
        journal.note("getVstVersion");
        return journal.reply(AudioEffectX::getVstVersion());
    }
    VstInt32 getMidiProgramName(VstInt32 channel, MidiProgramName* name) override {
        journal.note("getMidiProgramName", channel, 0, 0, name);
        return journal.reply(AudioEffectX::getMidiProgramName(channel, name));
    }
    VstInt32 getCurrentMidiProgram(VstInt32 channel, MidiProgramName* name) override {
        journal.note("getCurrentMidiProgram", channel, 0, 0, name);
        return journal.reply(AudioEffectX::getCurrentMidiProgram(channel, name));
    }
    VstInt32 getMidiProgramCategory(VstInt32 channel, MidiProgramCategory* category) override {
        journal.note("getMidiProgramCategory", channel, 0, 0, category);
        return journal.reply(AudioEffectX::getMidiProgramCategory(channel, category));
    }
    bool hasMidiProgramsChanged(VstInt32 channel) override {
        journal.note("hasMidiProgramsChanged", channel);
        return journal.reply(AudioEffectX::hasMidiProgramsChanged(channel));
    }
    bool getMidiKeyName(VstInt32 channel, MidiKeyName* name) override {
        journal.note("getMidiKeyName", channel, 0, 0, name);
        return journal.reply(AudioEffectX::getMidiKeyName(channel, name));
    }
    bool beginSetProgram() override {
        journal.note("beginSetProgram");
        return journal.reply(AudioEffectX::beginSetProgram());
    }
    bool endSetProgram() override {
        journal.note("endSetProgram");
        return journal.reply(AudioEffectX::endSetProgram());
    }
    VstInt32 getNextShellPlugin(char* name) override {
        journal.note("getNextShellPlugin", 0, 0, 0, name);
        return journal.reply(AudioEffectX::getNextShellPlugin(name));
    }
    VstInt32 startProcess() override {
        journal.note("startProcess");
        return journal.reply(AudioEffectX::startProcess());
    }
    VstInt32 stopProcess() override {
        journal.note("stopProcess");
        return journal.reply(AudioEffectX::stopProcess());
    }
    // The requested total is kept in a before the base decides the answer.
    VstInt32 setTotalSampleToProcess(VstInt32 value) override {
        journal.note("setTotalSampleToProcess", value);
        return journal.reply(AudioEffectX::setTotalSampleToProcess(value));
    }
    // The pan-law type goes in a and the gain in the float slot.
    bool setPanLaw(VstInt32 type, float gain) override {
        journal.note("setPanLaw", type, 0, 0, nullptr, gain);
        return journal.reply(AudioEffectX::setPanLaw(type, gain));
    }
    VstInt32 beginLoadBank(VstPatchChunkInfo* info) override {
        journal.note("beginLoadBank", 0, 0, 0, info);
        return journal.reply(AudioEffectX::beginLoadBank(info));
    }
    VstInt32 beginLoadProgram(VstPatchChunkInfo* info) override {
        journal.note("beginLoadProgram", 0, 0, 0, info);
        return journal.reply(AudioEffectX::beginLoadProgram(info));
    }
    // Precision is recorded as given; whether it is accepted is the base answer unless forced.
    bool setProcessPrecision(VstInt32 precision) override {
        journal.note("setProcessPrecision", precision);
        return journal.reply(AudioEffectX::setProcessPrecision(precision));
    }
    VstInt32 getNumMidiInputChannels() override {
        journal.note("getNumMidiInputChannels");
        return journal.reply(AudioEffectX::getNumMidiInputChannels());
    }
    VstInt32 getNumMidiOutputChannels() override {
        journal.note("getNumMidiOutputChannels");
        return journal.reply(AudioEffectX::getNumMidiOutputChannels());
    }
};

// Attaches itself to the effect, as the GUI editor shell does.
class ProbeEditor : public AEffEditor {
public:
    // Registering with setEditor makes the effect's dispatcher route editor opcodes such as
    // effEditOpen and effEditIdle to this object, which is how the thread tests count
    // "editor.open" and "editor.idle" records.
    ProbeEditor(ProbeEffect& effect, ProbeJournal& journal)
        : AEffEditor(&effect), journal(journal) {
        effect.setEditor(this);
    }
    // Recorded first, so the journal shows where the editor's destruction falls among the effect's
    // own calls.
    ~ProbeEditor() override { journal.note("~editor"); }

    ProbeJournal& journal;

    // The recorded pointer is the address of the caller's ERect* slot, not the rectangle, which
    // the base may fill in.
    bool getRect(ERect** rect) override {
        journal.note("editor.getRect", 0, 0, 0, rect);
        return journal.reply(AEffEditor::getRect(rect));
    }
    // The window handle is recorded as passed, then the base decides whether opening succeeded.
    bool open(void* window) override {
        journal.note("editor.open", 0, 0, 0, window);
        return journal.reply(AEffEditor::open(window));
    }
    // Forwards to the base after noting, so the base can update its own state for the next open.
    void close() override {
        journal.note("editor.close");
        AEffEditor::close();
    }
    // Only records; no base idle work runs, so counting "editor.idle" entries counts exactly the
    // idle calls that reached the editor.
    void idle() override { journal.note("editor.idle"); }
    // The key's character, virt and modifier fill a, b and c. The base is not consulted: the
    // answer is false unless a forced answer replaces it.
    bool onKeyDown(VstKeyCode& key) override {
        journal.note("editor.onKeyDown", key.character, key.virt, key.modifier);
        return journal.reply(false);
    }
    bool onKeyUp(VstKeyCode& key) override {
        journal.note("editor.onKeyUp", key.character, key.virt, key.modifier);
        return journal.reply(false);
    }
    // The mode goes in a and the base answers unless forced.
    bool setKnobMode(VstInt32 mode) override {
        journal.note("editor.setKnobMode", mode);
        return journal.reply(AEffEditor::setKnobMode(mode));
    }
};
