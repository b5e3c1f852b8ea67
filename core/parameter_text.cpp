/*
 * Builds a parameter's name, label and display text from its table row. Each is formatted into the
 * caller's fixed buffer with snprintf, which cuts the text to fit and terminates it. A false
 * answer leaves the buffer as it was.
 */
#include "core/parameter_text.h"

#include "core/parameter_conversions.h"
#include "core/parameter_fields.h"
#include "core/parameter_table.h"
#include "core/relaxed.h"

#include <cstdio>

namespace {

// Formats a stem and a number, e.g. "Prob" and 16, or "" and a display value.
void formatNumbered(ParameterText& out, const char* stem, int number) {
    std::snprintf(out.text, sizeof out.text, "%s%d", stem, number);
}

void copyText(ParameterText& out, const char* text) {
    std::snprintf(out.text, sizeof out.text, "%s", text);
}

} // namespace

bool parameterName(int index, ParameterText& out) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return false;
    }
    if (group->count > 1) {
        // Per-step names add the step number 1..16. Example: index 20 in the legato group starting
        // at 16 gives "Legat5".
        formatNumbered(out, group->name, index - group->first + 1);
    } else {
        copyText(out, group->name);
    }
    return true;
}

bool parameterLabel(int index, ParameterText& out) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return false;
    }
    copyText(out, group->label);
    return true;
}

bool parameterDisplay(const ParameterBlock& block, int index, ParameterText& out) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return false;
    }
    // Only read through: the mapping is shared with the writers.
    const StoredField field = storedField(const_cast<ParameterBlock&>(block), index);
    // Each display kind reads the pointer its table row pairs it with: Percent reads the float
    // field, the others read the integer field.
    switch (group->shown) {
    case ShownAs::Percent:
        formatNumbered(out, "", displayPercent(loadRelaxed(*field.level)));
        return true;
    case ShownAs::Number:
        formatNumbered(out, "", loadRelaxed(*field.integer));
        return true;
    case ShownAs::Count:
        // The stored lastStep 0..15 is shown as the count 1..16.
        formatNumbered(out, "", loadRelaxed(*field.integer) + 1);
        return true;
    case ShownAs::NoteText:
        // A note value outside the note table writes nothing and answers false.
        if (const char* note = noteValueText(loadRelaxed(*field.integer)); note != nullptr) {
            copyText(out, note);
            return true;
        }
        return false;
    }
    return false;
}
