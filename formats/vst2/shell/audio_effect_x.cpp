// AudioEffectX: the base behaviour of the VST 2.x extension operations an
// effect class does not override. Host requests, speaker tools and the
// dispatcher live in their own files.
#include "formats/vst2/shell/audio_effect_x.h"

#include "core/relaxed.h"

// Adds no fields, so the object is the base's record and state; the extension operations below
// only read or set what AudioEffect already holds.
AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms,
                           VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

// Every parameter is reported as automatable unless a subclass narrows it; the dispatcher turns
// this bool into its effCanBeAutomated answer.
bool AudioEffectX::canParameterBeAutomated(VstInt32 /*index*/) {
    return true;
}

bool AudioEffectX::string2parameter(VstInt32 /*index*/, char* /*text*/) {
    return false;
}

bool AudioEffectX::getParameterProperties(VstInt32 /*index*/, VstParameterProperties* /*p*/) {
    return false;
}

// The dispatcher passes the low 32 bits of its value argument as the category and calls this only
// with a non-null text.
bool AudioEffectX::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/,
                                         char* /*text*/) {
    return false;
}

bool AudioEffectX::beginSetProgram() {
    return false;
}

bool AudioEffectX::endSetProgram() {
    return false;
}

VstInt32 AudioEffectX::beginLoadBank(VstPatchChunkInfo* /*ptr*/) {
    return 0;
}

VstInt32 AudioEffectX::beginLoadProgram(VstPatchChunkInfo* /*ptr*/) {
    return 0;
}

bool AudioEffectX::getInputProperties(VstInt32 /*index*/, VstPinProperties* /*properties*/) {
    return false;
}

bool AudioEffectX::getOutputProperties(VstInt32 /*index*/, VstPinProperties* /*properties*/) {
    return false;
}

bool AudioEffectX::setSpeakerArrangement(VstSpeakerArrangement* /*pluginInput*/,
                                         VstSpeakerArrangement* /*pluginOutput*/) {
    return false;
}

// The dispatcher hands its value argument as the input place and ptr as the output place, and
// calls this when either is non-null.
bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                         VstSpeakerArrangement** pluginOutput) {
    // Each given place is set to null so the host reads "no arrangement" rather than whatever the
    // slot held before; a null place is skipped.
    if (pluginInput != nullptr) {
        *pluginInput = nullptr;
    }
    if (pluginOutput != nullptr) {
        *pluginOutput = nullptr;
    }
    return false;
}

bool AudioEffectX::setBypass(bool /*onOff*/) {
    return false;
}

bool AudioEffectX::setPanLaw(VstInt32 /*type*/, float /*val*/) {
    return false;
}

bool AudioEffectX::setProcessPrecision(VstInt32 /*precision*/) {
    return false;
}

VstInt32 AudioEffectX::getNumMidiInputChannels() {
    return 0;
}

VstInt32 AudioEffectX::getNumMidiOutputChannels() {
    return 0;
}

// Reached through the dispatcher only with a non-null events pointer; 0 tells the host the events
// were not taken.
VstInt32 AudioEffectX::processEvents(VstEvents* /*events*/) {
    return 0;
}

VstInt32 AudioEffectX::startProcess() {
    return 0;
}

VstInt32 AudioEffectX::stopProcess() {
    return 0;
}

bool AudioEffectX::processVariableIo(VstVariableIo* /*varIo*/) {
    return false;
}

// Echoes its argument: the dispatcher narrows the host's value to 32 bits first, so a request for
// 4096 samples answers 4096, accepting the host's count as it stands.
VstInt32 AudioEffectX::setTotalSampleToProcess(VstInt32 value) {
    return value;
}

// Sets effFlagsIsSynth through setFlag, so any non-zero byte in state counts as true;
// getPlugCategory reads this bit back.
void AudioEffectX::isSynth(bool state) {
    setFlag(effFlagsIsSynth, state);
}

// Sets or clears effFlagsNoSoundInStop in the record the host reads.
void AudioEffectX::noTail(bool state) {
    setFlag(effFlagsNoSoundInStop, state);
}

VstInt32 AudioEffectX::getGetTailSize() {
    return 0;
}

// The plug-in supplies its identity; the base answers "unknown".
bool AudioEffectX::getEffectName(char* /*name*/) {
    return false;
}

bool AudioEffectX::getVendorString(char* /*text*/) {
    return false;
}

bool AudioEffectX::getProductString(char* /*text*/) {
    return false;
}

VstInt32 AudioEffectX::getVendorVersion() {
    return 0;
}

VstIntPtr AudioEffectX::vendorSpecific(VstInt32 /*lArg*/, VstIntPtr /*lArg2*/, void* /*ptrArg*/,
                                       float /*floatArg*/) {
    return 0;
}

// Reads nothing of text, which is why the dispatcher may pass a null one; 0 is the "don't know"
// answer.
VstInt32 AudioEffectX::canDo(char* /*text*/) {
    return 0;
}

VstInt32 AudioEffectX::getVstVersion() {
    return kVstVersion;
}

// The category follows the flag alone: after isSynth(true) the answer is kPlugCategSynth,
// otherwise kPlugCategUnknown, until a subclass overrides it.
VstInt32 AudioEffectX::getPlugCategory() {
    return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

VstInt32 AudioEffectX::getMidiProgramName(VstInt32 /*channel*/,
                                          MidiProgramName* /*midiProgramName*/) {
    return 0;
}

VstInt32 AudioEffectX::getCurrentMidiProgram(VstInt32 /*channel*/,
                                             MidiProgramName* /*currentProgram*/) {
    // -1 means no current MIDI program, the same answer the dispatcher gives for a null ptr, so 0
    // stays a real program number.
    return -1;
}

VstInt32 AudioEffectX::getMidiProgramCategory(VstInt32 /*channel*/,
                                              MidiProgramCategory* /*category*/) {
    return 0;
}

bool AudioEffectX::hasMidiProgramsChanged(VstInt32 /*channel*/) {
    return false;
}

bool AudioEffectX::getMidiKeyName(VstInt32 /*channel*/, MidiKeyName* /*keyName*/) {
    return false;
}

VstInt32 AudioEffectX::getNextShellPlugin(char* /*name*/) {
    return 0;
}

bool AudioEffectX::offlineNotify(VstAudioFile* /*ptr*/, VstInt32 /*numAudioFiles*/,
                                 bool /*start*/) {
    return false;
}

bool AudioEffectX::offlinePrepare(VstOfflineTask* /*offline*/, VstInt32 /*count*/) {
    return false;
}

bool AudioEffectX::offlineRun(VstOfflineTask* /*offline*/, VstInt32 /*count*/) {
    return false;
}

VstInt32 AudioEffectX::offlineGetNumPasses() {
    return 0;
}

VstInt32 AudioEffectX::offlineGetNumMetaPasses() {
    return 0;
}

// The dispatcher answers effGetNumProgramCategories with 0 itself, so this answer of 1 comes only
// from direct calls.
VstInt32 AudioEffectX::getNumCategories() {
    return 1;
}

bool AudioEffectX::copyProgram(VstInt32 /*destination*/) {
    return false;
}

void AudioEffectX::inputConnected(VstInt32 /*index*/, bool /*state*/) {}

void AudioEffectX::outputConnected(VstInt32 /*index*/, bool /*state*/) {}

// Sets or clears effFlagsExtIsAsync through setFlag, the same byte-wise reading of state as the
// other flag setters.
void AudioEffectX::wantAsyncOperation(bool state) {
    setFlag(effFlagsExtIsAsync, state);
}

void AudioEffectX::hasExternalBuffer(bool state) {
    setFlag(effFlagsExtHasBuffer, state);
}

VstInt32 AudioEffectX::reportCurrentPosition() {
    return 0;
}

float* AudioEffectX::reportDestinationBuffer() {
    return nullptr;
}

// Two separate relaxed stores, block size first: the audio thread may see the new block size with
// the old rate between them. Neither value is checked here, unlike the base dispatcher's
// effSetSampleRate and effSetBlockSize, and the dispatcher answers effSetBlockSizeAndSampleRate
// without calling this.
void AudioEffectX::setBlockSizeAndSampleRate(VstInt32 newBlockSize, float newSampleRate) {
    storeRelaxed(blockSize, newBlockSize);
    storeRelaxed(sampleRate, newSampleRate);
}

bool AudioEffectX::getErrorText(char* /*text*/) {
    return false;
}

void* AudioEffectX::getIcon() {
    return nullptr;
}

bool AudioEffectX::setViewPosition(VstInt32 /*x*/, VstInt32 /*y*/) {
    return false;
}

VstInt32 AudioEffectX::fxIdle() {
    return 0;
}

bool AudioEffectX::keysRequired() {
    return false;
}
