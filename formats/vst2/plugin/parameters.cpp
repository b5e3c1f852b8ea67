// The 38 parameters as a VST 2.4 host sees them: the core's stored forms and
// texts, cut to the interface's 8 characters, values saved as text read
// with a tolerance, and the editor told of every change.
#include "core/parameter_fields.h"
#include "core/parameter_store.h"
#include "core/parameter_text.h"
#include "formats/vst2/plugin/saved_text_tolerance.h"
#include "formats/vst2/plugin/tarvokin.h"
#include "formats/vst2/shell/aeff_editor.h"
#include "formats/vst2/shell/vst_text.h"

namespace {

// Parameter texts hold 8 characters; the host's buffer one byte more.
constexpr std::size_t kParamTextLength = 8;

// Copies a core text into the host's buffer; a text the core did not write
// leaves the buffer untouched.
void copyToHost(char* text, bool written, const ParameterText& source) {
    if (text != nullptr && written) {
        vstStrncpy(text, source.text, kParamTextLength);
    }
}

} // namespace

void Tarvokin::setParameter(VstInt32 index, float value) {
    TarvokinProgram* program = currentProgramRecord();
    if (program != nullptr) {
        storeHostValue(index, withSavedTextTolerance(index, value), currentSet, &program->values,
                       gate);
    }
    // The editor hears every call, out-of-range indices included, with the
    // value as received; it reads the stored form back itself.
    if (editor != nullptr) {
        editor->setParameter(index, value);
    }
}

float Tarvokin::getParameter(VstInt32 index) {
    return hostValueOf(currentSet, index);
}

void Tarvokin::getParameterName(VstInt32 index, char* text) {
    ParameterText name;
    copyToHost(text, parameterName(index, name), name);
}

void Tarvokin::getParameterLabel(VstInt32 index, char* label) {
    ParameterText unit;
    copyToHost(label, parameterLabel(index, unit), unit);
}

void Tarvokin::getParameterDisplay(VstInt32 index, char* text) {
    ParameterText shown;
    copyToHost(text, parameterDisplay(currentSet, index, shown), shown);
}
