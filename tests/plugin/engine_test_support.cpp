/*
 * Defines the test-side pieces the engine suites link against: the editor factory the effect
 * calls, a recording editor, the buffer byte count and the fixture's text readers. A mode set
 * through setEditorFactoryMode decides whether createTarvokinEditor returns null, a
 * RecordingEditor, or throws std::bad_alloc. Each text reader hands the effect a fresh buffer
 * pre-filled with kUntouched and returns the text up to the first zero byte.
 */
#include "tests/plugin/engine_test_support.h"

#include "formats/vst2/plugin/editor_factory.h"

#include <new>

namespace {
// One setting for the whole test process, so a mode set in one test stays for later ones until
// reset.
EditorFactoryMode factoryMode = EditorFactoryMode::none;
} // namespace

// Registers itself on the effect so that the effect's later parameter calls reach setParameter
// below.
RecordingEditor::RecordingEditor(AudioEffect* effect) : AEffEditor(effect) {
    effect->setEditor(this);
}

void RecordingEditor::setParameter(VstInt32 index, float value) {
    calls.push_back({index, value});
}

void setEditorFactoryMode(EditorFactoryMode mode) {
    factoryMode = mode;
}

AEffEditor* createTarvokinEditor(AudioEffectX* effect) {
    switch (factoryMode) {
    case EditorFactoryMode::recording:
        return new RecordingEditor(effect);
    case EditorFactoryMode::throwing:
        throw std::bad_alloc();
    case EditorFactoryMode::none:
        break;
    }
    return nullptr;
}

// Counts from index 0 up to the first kUntouched byte, so "16" plus its terminator counts 3; at
// most the 96 bytes of the array.
std::size_t TextBuffer::bytesWritten() const {
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] != kUntouched) {
        ++i;
    }
    return i;
}

// effect is declared before editor, so it is built first and &effect already points to a
// constructed effect.
EffectWithEditor::EffectWithEditor() : editor(new RecordingEditor(&effect)) {}

std::string EffectWithEditor::display(VstInt32 index) {
    TextBuffer buffer;
    effect.getParameterDisplay(index, buffer.data());
    return buffer.text();
}

std::string EffectWithEditor::name(VstInt32 index) {
    TextBuffer buffer;
    effect.getParameterName(index, buffer.data());
    return buffer.text();
}

std::string EffectWithEditor::label(VstInt32 index) {
    TextBuffer buffer;
    effect.getParameterLabel(index, buffer.data());
    return buffer.text();
}

std::string EffectWithEditor::programName() {
    TextBuffer buffer;
    effect.getProgramName(buffer.data());
    return buffer.text();
}
