// The 38 parameters as data: for each, its name and label as the host sees
// them, how a host value becomes its stored form and how the stored form is
// shown. The effect reads these rows, the panel its selector tops; no other
// place spells a parameter's name, label or range.
#pragma once

#include "core/note_table.h"
#include "core/parameter_ids.h"

#include <cstdint>

// The top entries of the two selectors: the step count (lastStep 0..15) and
// the note value (noteValue 0..7).
inline constexpr std::int32_t kTopLastStep = kNumSteps - 1;
inline constexpr std::int32_t kTopNoteValue = kNumNoteValues - 1;

// How a host value (nominally 0..1) becomes the stored form.
enum class StoredAs {
    Level,      // a float, stored as received: no clamping
    Complement, // a float, stored as 1 - value: the mix kept as the gate-off level
    Switch,     // 0 or 1: on from 0.5 upwards
    Selector,   // 0..top: the host range split into top equal entries
};

// The terms the panel shows a parameter in, which formats with typed ports
// use as their port values.
enum class ShownInPanel {
    Percent, // 0..100: the host value times 100
    Toggle,  // off or on
    Count,   // the step count, 1..16
    Entry,   // an entry of a list: the note value 0..7
};

// What the host's display text of the stored form reads.
enum class ShownAs {
    Percent,  // trunc(stored * 100)
    Number,   // the stored integer
    Count,    // the stored integer + 1: entry 0 of the step count is "1"
    NoteText, // the note value's text, "1/4" ... "1/32T"
};

// One parameter, or a run of per-step parameters that differ only in the step.
struct ParameterGroup {
    int first;         // index of the group's first parameter
    int count;         // kNumSteps for the per-step groups, else 1
    const char* name;  // the host's name; a per-step group adds the step number 1..16
    const char* label; // the host's unit label
    StoredAs stored;
    std::int32_t top; // a selector's top entry; 0 for the rest
    ShownAs shown;
    const char* panelName; // as the panel labels it; a per-step group adds " 1" ... " 16"
    const char* symbol;    // a stable identifier; a per-step group adds 1 ... 16
    ShownInPanel panelTerms;
};

inline constexpr ParameterGroup kParameterGroups[] = {
    {kParamProbability, kNumSteps, "Prob", "%", StoredAs::Level, 0, ShownAs::Percent, "Probability",
     "prob", ShownInPanel::Percent},
    {kParamLegato, kNumSteps, "Legat", " ", StoredAs::Switch, 0, ShownAs::Number, "Legato",
     "legato", ShownInPanel::Toggle},
    {kParamStep, 1, "Step", " ", StoredAs::Selector, kTopLastStep, ShownAs::Count, "Step", "step",
     ShownInPanel::Count},
    {kParamNote, 1, "Note", " ", StoredAs::Selector, kTopNoteValue, ShownAs::NoteText, "Note",
     "note", ShownInPanel::Entry},
    {kParamDeclick, 1, "Declick", " ", StoredAs::Switch, 0, ShownAs::Number, "Declick", "declick",
     ShownInPanel::Toggle},
    {kParamDuration, 1, "Duratio", "%", StoredAs::Level, 0, ShownAs::Percent, "Duration",
     "duration", ShownInPanel::Percent},
    {kParamGateOff, 1, "Gateoff", "%", StoredAs::Complement, 0, ShownAs::Percent, "Mix", "mix",
     ShownInPanel::Percent},
    {kParamOutput, 1, "Output", "%", StoredAs::Level, 0, ShownAs::Percent, "Output", "output",
     ShownInPanel::Percent},
};

// The group holding parameter index, or null outside 0..kNumParams - 1.
constexpr const ParameterGroup* parameterGroup(int index) {
    for (const ParameterGroup& group : kParameterGroups) {
        if (index >= group.first && index < group.first + group.count) {
            return &group;
        }
    }
    return nullptr;
}

// The rows run through the indices in order, one parameter each, and end at kNumParams.
constexpr bool groupsCoverEveryIndexOnce() {
    int next = 0;
    for (const ParameterGroup& group : kParameterGroups) {
        if (group.first != next || group.count < 1) {
            return false;
        }
        next += group.count;
    }
    return next == kNumParams;
}
static_assert(groupsCoverEveryIndexOnce());
