// The LV2 entry point of the DSP binary: one descriptor, the plug-in's.
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/tarvokin_lv2.h"

#include <lv2/core/lv2.h>

namespace {

LV2_Handle instantiate(const LV2_Descriptor* /*descriptor*/, double sampleRate,
                       const char* /*bundlePath*/, const LV2_Feature* const* features) {
    try {
        return TarvokinLv2::create(sampleRate, features);
    } catch (...) {
        return nullptr; // no exception crosses into the host
    }
}

void connectPort(LV2_Handle instance, std::uint32_t port, void* data) {
    static_cast<TarvokinLv2*>(instance)->connectPort(port, data);
}

void activate(LV2_Handle /*instance*/) {}

void run(LV2_Handle instance, std::uint32_t frames) {
    static_cast<TarvokinLv2*>(instance)->run(frames);
}

void deactivate(LV2_Handle /*instance*/) {}

void cleanup(LV2_Handle instance) {
    delete static_cast<TarvokinLv2*>(instance);
}

const void* extensionData(const char* /*uri*/) {
    return nullptr;
}

const LV2_Descriptor kDescriptor = {
    kTarvokinLv2Uri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData,
};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
