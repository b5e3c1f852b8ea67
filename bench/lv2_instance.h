// One instance of an LV2 DSP binary, loaded straight through its descriptor
// (no host library in the way), for measuring its run beside the VST 2.4
// module's processing.
#pragma once

#include "tests/lv2/urid_map.h"

#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <memory>
#include <string>
#include <vector>

class BenchLv2Instance {
public:
    static std::unique_ptr<BenchLv2Instance> open(const std::string& path, double sampleRate,
                                                  std::string* error);
    ~BenchLv2Instance();

    // A parameter given as a VST host value, in the port's panel terms.
    void setHostValue(int index, float hostValue);
    void connectAudio(float* const* inputs, float* const* outputs);
    // The next run starts with a time:Position at this quarter note, rolling.
    void sendPosition(double quarterNotes, double tempo);
    void run(std::uint32_t frames);

private:
    BenchLv2Instance() = default;

    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    TestUridMap map;
    std::vector<float> controls;
    alignas(8) std::uint8_t atoms[1024] = {};
    bool eventPending = false;
};
