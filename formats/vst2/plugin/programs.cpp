// The program bank: the default program, loading a program into the current
// set, and program names.
#include "core/parameter_fields.h"
#include "core/relaxed.h"
#include "formats/vst2/plugin/tarvokin.h"
#include "formats/vst2/plugin/versioned_name.h"
#include "formats/vst2/shell/vst_text.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr char kDefaultProgramName[] = "Init";
} // namespace

TarvokinProgram::TarvokinProgram() : values(defaultParameterBlock()), name{} {
    vstStrncpy(name, kDefaultProgramName, kMaxProgramNameLength);
}

TarvokinProgram* Tarvokin::currentProgramRecord() {
    const VstInt32 program = loadRelaxed(curProgram);
    if (programs == nullptr || program < 0 || program >= kNumPrograms) {
        return nullptr;
    }
    return &programs[program];
}

void Tarvokin::setProgram(VstInt32 program) {
    // The dispatcher only passes 0..7, but the operation is public.
    if (programs == nullptr || program < 0 || program >= kNumPrograms) {
        return;
    }
    // The program number changes first, so every value pushed below is written
    // back into the program being loaded, never into the one being left.
    storeRelaxed(curProgram, program);
    const ParameterBlock& values = programs[program].values;

    // Every value goes through setParameter in full, so the gate's derived
    // values and the editor follow, even when nothing changes. Each step's
    // probability and legato go together; the rest follow in index order.
    for (int step = 0; step < kNumSteps; ++step) {
        setParameter(kParamProbability + step, hostValueOf(values, kParamProbability + step));
        setParameter(kParamLegato + step, hostValueOf(values, kParamLegato + step));
    }
    for (int index = kParamStep; index < kNumParams; ++index) {
        setParameter(index, hostValueOf(values, index));
    }
}

// Both name operations read the program number once, so the name and its
// number belong to the same program even while another thread switches.
void Tarvokin::setProgramName(char* name) {
    const VstInt32 program = loadRelaxed(curProgram);
    if (programs == nullptr || name == nullptr || program < 0 || program >= kNumPrograms) {
        return;
    }
    char renamed[kMaxProgramNameLength + 1];
    vstStrncpy(renamed, name, kMaxProgramNameLength);
    writeVersionedName(programs[program].name, programNameVersions[program], renamed);
}

void Tarvokin::getProgramName(char* name) {
    const VstInt32 program = loadRelaxed(curProgram);
    if (programs == nullptr || name == nullptr || program < 0 || program >= kNumPrograms) {
        return;
    }
    char current[kMaxProgramNameLength + 1];
    readVersionedName(programs[program].name, programNameVersions[program], current);
    // An untouched default name is numbered, so a host lists "Init 1" ... "Init 8".
    if (std::strcmp(current, kDefaultProgramName) == 0) {
        char numbered[sizeof current + 16];
        std::snprintf(numbered, sizeof numbered, "%s %d", current, static_cast<int>(program) + 1);
        vstStrncpy(name, numbered, kMaxProgramNameLength);
        return;
    }
    vstStrncpy(name, current, kMaxProgramNameLength);
}
