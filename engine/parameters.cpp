// The 38 parameters: host value to stored form and back, names, labels and
// display texts, and the side effects of a change. What each parameter is
// comes from the parameter table; this file applies it.
#include "engine/parameter_conversions.h"
#include "engine/parameter_fields.h"
#include "engine/parameter_table.h"
#include "engine/tarvokin.h"
#include "host/aeff_editor.h"
#include "host/relaxed.h"
#include "host/vst_text.h"

#include <cstdio>

namespace {

// Parameter texts hold 8 characters; the host's buffer one byte more.
constexpr std::size_t kParamTextLength = 8;
constexpr double kDeclickSeconds = 0.005;

// Writes one stored value into the program record and the current set; each
// field is one whole value for the audio thread.
template <typename T>
void storeInBoth(T& programField, T& currentField, T value) {
    storeRelaxed(programField, value);
    storeRelaxed(currentField, value);
}

// Formats a stem and a number, e.g. "Prob" and 16, or "" and a display value.
// Everything written fits 8 characters (displayPercent saturates); the copy
// keeps the host's buffer terminated at 8 whatever the number.
void formatNumbered(char* text, const char* stem, int number) {
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%s%d", stem, number);
    vstStrncpy(text, formatted, kParamTextLength);
}

void formatNumber(char* text, int number) {
    formatNumbered(text, "", number);
}

float storedLevel(const ParameterGroup& group, float value) {
    return group.stored == StoredAs::Complement ? complementOfUnit(value) : value;
}

std::int32_t storedInteger(const ParameterGroup& group, float value) {
    return group.stored == StoredAs::Selector ? selectorFromHost(value, group.top)
                                              : switchFromHost(value);
}

} // namespace

void Tarvokin::setParameter(VstInt32 index, float value) {
    if (TarvokinProgram* program = currentProgramRecord(); program != nullptr) {
        storeParameter(program->values, index, value);
    }
    // The editor hears every call, out-of-range indices included, with the
    // value as received; it reads the stored form back itself.
    if (editor != nullptr) {
        editor->setParameter(index, value);
    }
}

void Tarvokin::storeParameter(ParameterBlock& record, VstInt32 index, float value) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return; // not a parameter: nothing is stored
    }
    const StoredField inRecord = storedField(record, index);
    const StoredField inCurrentSet = storedField(currentSet, index);
    if (inRecord.level != nullptr) {
        storeInBoth(*inRecord.level, *inCurrentSet.level, storedLevel(*group, value));
        return;
    }
    const std::int32_t stored = storedInteger(*group, value);
    storeInBoth(*inRecord.integer, *inCurrentSet.integer, stored);
    if (index == kParamNote) {
        updateStepLength();
    } else if (index == kParamDeclick) {
        storeRelaxed(declickTime, stored != 0 ? kDeclickSeconds : 0.0);
    }
}

float Tarvokin::getParameter(VstInt32 index) {
    return hostValueOf(currentSet, index);
}

void Tarvokin::getParameterName(VstInt32 index, char* text) {
    const ParameterGroup* group = parameterGroup(index);
    if (text == nullptr || group == nullptr) {
        return;
    }
    if (group->count > 1) {
        formatNumbered(text, group->name, index - group->first + 1);
    } else {
        vstStrncpy(text, group->name, kParamTextLength);
    }
}

void Tarvokin::getParameterLabel(VstInt32 index, char* label) {
    const ParameterGroup* group = parameterGroup(index);
    if (label == nullptr || group == nullptr) {
        return;
    }
    vstStrncpy(label, group->label, kParamTextLength);
}

void Tarvokin::getParameterDisplay(VstInt32 index, char* text) {
    const ParameterGroup* group = parameterGroup(index);
    if (text == nullptr || group == nullptr) {
        return;
    }
    const StoredField field = storedField(currentSet, index);
    switch (group->shown) {
    case ShownAs::Percent:
        formatNumber(text, displayPercent(loadRelaxed(*field.level)));
        break;
    case ShownAs::Number:
        formatNumber(text, loadRelaxed(*field.integer));
        break;
    case ShownAs::Count:
        formatNumber(text, loadRelaxed(*field.integer) + 1);
        break;
    case ShownAs::NoteText:
        if (const char* note = noteValueText(loadRelaxed(*field.integer)); note != nullptr) {
            vstStrncpy(text, note, kParamTextLength);
        }
        break;
    }
}
