// The effect record after construction, the flag setters, the entry
// functions and the lifecycle of the effect object and its editor.
#include "formats/vst2/shell/effect_entries.h"
#include "tests/shell/host_probe_effect.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the AEffect record an effect publishes to the host, and the entry functions stored in it.
// Each test builds a ProbeEffect over a ProbeJournal. It then drives the effect either through its
// own methods or through the record's function pointers, and compares the record's fields and the
// journal's recorded calls with expected values. The flag tests run a table of setter lambdas,
// each paired with the one bit it should change. The close test keeps the effect and editor on the
// heap, because closing through the record is expected to delete both and log that in the journal.
TEST(EffectRecord, ConstructionFillsEveryField) {
    ProbeJournal journal;
    // The third and fourth arguments come back as numPrograms and numParams below; one input and
    // two outputs are reported without being passed in.
    ProbeEffect effect(journal, nullptr, 8, 38);
    const AEffect& record = *effect.getAeffect();

    EXPECT_EQ(record.magic, 0x56737450);
    // Each entry pointer must be the shell's own function, so that every host call made through
    // the record lands in effect_entries.
    EXPECT_EQ(record.dispatcher, &effect_entries::dispatcher);
    EXPECT_EQ(record.process, &effect_entries::process);
    EXPECT_EQ(record.setParameter, &effect_entries::setParameter);
    EXPECT_EQ(record.getParameter, &effect_entries::getParameter);
    EXPECT_EQ(record.processReplacing, &effect_entries::processReplacing);
    EXPECT_EQ(record.processDoubleReplacing, &effect_entries::processDoubleReplacing);
    EXPECT_EQ(record.numPrograms, 8);
    EXPECT_EQ(record.numParams, 38);
    EXPECT_EQ(record.numInputs, 1);
    EXPECT_EQ(record.numOutputs, 2);
    // Only the replacing flag is set at construction; every other flag starts clear.
    EXPECT_EQ(record.flags, effFlagsCanReplacing);
    EXPECT_EQ(record.resvd1, 0);
    EXPECT_EQ(record.resvd2, 0);
    EXPECT_EQ(record.initialDelay, 0);
    EXPECT_EQ(record.realQualities, 0);
    EXPECT_EQ(record.offQualities, 0);
    EXPECT_EQ(record.ioRatio, 1.0f);
    // The expected value is cast to AudioEffect* because the record stores the base-class pointer,
    // not the ProbeEffect one.
    EXPECT_EQ(record.object, static_cast<AudioEffect*>(&effect));
    EXPECT_EQ(record.user, nullptr);
    EXPECT_EQ(record.uniqueID, 0x4E6F4566);
    EXPECT_EQ(record.version, 1);
    // future is a reserved byte array, and every byte of it must be zero.
    for (char byte : record.future) {
        EXPECT_EQ(byte, 0);
    }
}

TEST(EffectRecord, EffectFieldsStartAtTheirDefaults) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    // Defaults before any host call: 44100 Hz, 1024-sample blocks, program 0 and no editor.
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 1024);
    EXPECT_EQ(effect.getProgram(), 0);
    EXPECT_EQ(effect.getEditor(), nullptr);
}

// One row of the flag table: a name for the trace, a lambda that calls one AudioEffectX setter
// with on or off, and the flag bit that setter owns.
struct FlagSetter {
    const char* name;
    std::function<void(AudioEffectX&, bool)> set;
    VstInt32 bit;
};

// Built once on first call and returned by reference, so the loop can iterate it without copying
// the lambdas.
const std::vector<FlagSetter>& flagSetters() {
    static const std::vector<FlagSetter> setters = {
        {"hasVu", [](AudioEffectX& e, bool s) { e.hasVu(s); }, effFlagsHasVu},
        {"hasClip", [](AudioEffectX& e, bool s) { e.hasClip(s); }, effFlagsHasClip},
        {"canMono", [](AudioEffectX& e, bool s) { e.canMono(s); }, effFlagsCanMono},
        {"canProcessReplacing", [](AudioEffectX& e, bool s) { e.canProcessReplacing(s); },
         effFlagsCanReplacing},
        {"canDoubleReplacing", [](AudioEffectX& e, bool s) { e.canDoubleReplacing(s); },
         effFlagsCanDoubleReplacing},
        {"programsAreChunks", [](AudioEffectX& e, bool s) { e.programsAreChunks(s); },
         effFlagsProgramChunks},
        {"isSynth", [](AudioEffectX& e, bool s) { e.isSynth(s); }, effFlagsIsSynth},
        {"noTail", [](AudioEffectX& e, bool s) { e.noTail(s); }, effFlagsNoSoundInStop},
        {"wantAsyncOperation", [](AudioEffectX& e, bool s) { e.wantAsyncOperation(s); },
         effFlagsExtIsAsync},
        {"hasExternalBuffer", [](AudioEffectX& e, bool s) { e.hasExternalBuffer(s); },
         effFlagsExtHasBuffer},
    };
    return setters;
}

TEST(EffectRecord, FlagSettersTouchOnlyTheirOwnBit) {
    // Each setter gets a fresh effect and journal, so a bit left over from an earlier row cannot
    // hide a leak into another bit.
    for (const FlagSetter& setter : flagSetters()) {
        SCOPED_TRACE(setter.name);
        ProbeJournal journal;
        ProbeEffect effect(journal);
        VstInt32& flags = effect.getAeffect()->flags;

        // From the constructed record, turning the flag on must add its bit to
        // effFlagsCanReplacing; for the canProcessReplacing row that bit is already set, so the
        // expected value is just that flag.
        setter.set(effect, true);
        EXPECT_EQ(flags, effFlagsCanReplacing | setter.bit);

        // With all bits set, turning the flag off must clear exactly the setter's bit and leave
        // every other bit at one.
        flags = ~0;
        setter.set(effect, false);
        EXPECT_EQ(flags, ~setter.bit);

        // From an empty mask, turning the flag on must yield only the setter's bit, so the setter
        // ors its bit in rather than assigning a fixed mask.
        flags = 0;
        setter.set(effect, true);
        EXPECT_EQ(flags, setter.bit);
        EXPECT_TRUE(journal.calls.empty()) << "a flag setter tells nobody";
    }
}

TEST(EffectRecord, ReplacingCanBeWithdrawnFromAFreshRecord) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    // The default replacing flag can be withdrawn; clearing it leaves the flags at zero.
    effect.canProcessReplacing(false);
    EXPECT_EQ(effect.getAeffect()->flags, 0);
}

TEST(EffectRecord, AttachingAnEditorAnnouncesIt) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    auto* editor = new ProbeEditor(effect, journal); // owned by the effect from here
    EXPECT_EQ(effect.getEditor(), editor);
    // Constructing the editor over the effect must attach it and raise effFlagsHasEditor beside
    // the default flag, with no separate setEditor call.
    EXPECT_EQ(effect.getAeffect()->flags, effFlagsCanReplacing | effFlagsHasEditor);
}

TEST(EffectRecord, RecordSettersStoreTheirFields) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    // Each setter writes one record field; the values are distinct, so a swapped field would show
    // in the checks below.
    effect.setUniqueID(0x746B3637);
    effect.setNumInputs(2);
    effect.setNumOutputs(4);
    effect.setInitialDelay(64);
    effect.setRealtimeQualities(3);
    effect.setOfflineQualities(5);
    const AEffect& record = *effect.getAeffect();
    EXPECT_EQ(record.uniqueID, 0x746B3637);
    EXPECT_EQ(record.numInputs, 2);
    EXPECT_EQ(record.numOutputs, 4);
    EXPECT_EQ(record.initialDelay, 64);
    EXPECT_EQ(record.realQualities, 3);
    EXPECT_EQ(record.offQualities, 5);
}

TEST(EffectRecord, SampleRateAndBlockSizeSetters) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    // Qualified calls run the AudioEffectX implementations by name, whatever ProbeEffect declares.
    effect.AudioEffectX::setSampleRate(48000.0f);
    effect.AudioEffectX::setBlockSize(256);
    EXPECT_EQ(effect.getSampleRate(), 48000.0f);
    EXPECT_EQ(effect.getBlockSize(), 256);
    // The block size comes first and the rate second; both are read back through the probe's
    // stored accessors.
    effect.setBlockSizeAndSampleRate(128, 96000.0f);
    EXPECT_EQ(effect.storedSampleRate(), 96000.0f);
    EXPECT_EQ(effect.storedBlockSize(), 128);
}

TEST(EntryFunctions, ForwardToTheObject) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    AEffect* record = effect.getAeffect();
    float left[4] = {1, 2, 3, 4};
    // One buffer serves both channel slots; the journal records the pointer array, not the
    // samples.
    float* channels[2] = {left, left};

    // Calls go through the record's function pointers as a host would make them, and each must
    // reach the ProbeEffect and be logged in order.
    record->setParameter(record, 5, 0.75f);
    // 0.25 is what the probe is expected to answer for index 9, not the 0.75 just set on index 5.
    EXPECT_EQ(record->getParameter(record, 9), 0.25f);
    record->processReplacing(record, channels, channels, 4);
    // The dispatcher turns effGetVstVersion into the object's getVstVersion and passes its answer
    // of 2400 back.
    EXPECT_EQ(record->dispatcher(record, effGetVstVersion, 0, 0, nullptr, 0.0f), 2400);

    // Expected journal entries in call order; numeric fields a call does not use stay zero.
    const std::vector<ProbeCall> expected = {
        {"setParameter", 5, 0, 0, nullptr, 0.75f},
        {"getParameter", 9},
        {"processReplacing", 4, 0, 0, channels},
        {"getVstVersion"},
    };
    EXPECT_EQ(journal.calls, expected);
}

// Runs one processing entry over a block and reports whether the outputs
// still hold what they held before.
template <typename Sample, typename Entry>
bool outputsUntouchedBy(Entry entry, AEffect* record) {
    // The outputs start as the sentinels 7, 8 and 9, so any write to them changes the result; both
    // channel slots share one input and one output array.
    Sample in[3] = {0.5, -0.5, 0.25};
    Sample out[3] = {7, 8, 9};
    Sample* inputs[2] = {in, in};
    Sample* outputs[2] = {out, out};
    // Three frames are processed through the entry, with the record passed as a host would pass
    // it.
    entry(record, inputs, outputs, 3);
    // True only if all three sentinels survived.
    return out[0] == 7 && out[1] == 8 && out[2] == 9;
}

TEST(EntryFunctions, BaseProcessingLeavesOutputsUntouched) {
    ProbeJournal journal;
    ProbeEffect effect(journal);
    AEffect* record = effect.getAeffect();
    // Both the accumulating entry and the double entry, left to the base behaviour, must write
    // nothing to the outputs.
    EXPECT_TRUE(outputsUntouchedBy<float>(record->process, record));
    EXPECT_TRUE(outputsUntouchedBy<double>(record->processDoubleReplacing, record));
    // Double replacing stays unadvertised even though its entry exists in the record.
    EXPECT_EQ(record->flags & effFlagsCanDoubleReplacing, 0);
}

TEST(EntryFunctions, NullRecordIsAnsweredLikeAnUnknownCall) {
    // Every entry must accept a null record: the entries that return a value answer zero, and for
    // the void ones returning without a crash is the check.
    EXPECT_EQ(effect_entries::dispatcher(nullptr, effClose, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(effect_entries::getParameter(nullptr, 0), 0.0f);
    effect_entries::setParameter(nullptr, 0, 1.0f);
    effect_entries::process(nullptr, nullptr, nullptr, 16);
    effect_entries::processReplacing(nullptr, nullptr, nullptr, 16);
    effect_entries::processDoubleReplacing(nullptr, nullptr, nullptr, 16);
}

TEST(EntryFunctions, CloseDestroysTheObjectAndItsEditorAndAnswersOne) {
    ProbeJournal journal;
    // Kept on the heap because effClose through the record is expected to delete the effect.
    auto* effect = new ProbeEffect(journal);
    // The editor attaches itself to the effect, which takes ownership, so the pointer is not kept.
    new ProbeEditor(*effect, journal);
    AEffect* record = effect->getAeffect();

    // The object's own dispatcher answers 0 and deletes nothing; clearing the journal afterwards
    // leaves only the record's close to be checked.
    EXPECT_EQ(effect->dispatcher(effClose, 0, 0, nullptr, 0.0f), 0) << "the object's own answer";
    journal.calls.clear();

    // Through the record, effClose answers 1 after the object's close has run, followed by the
    // effect's destructor and then the editor's; record must not be used after this.
    EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
    // The sanitizer build also reports a leak if either object survived.
    const std::vector<ProbeCall> expected = {{"close"}, {"~effect"}, {"~editor"}};
    EXPECT_EQ(journal.calls, expected);
}

} // namespace
