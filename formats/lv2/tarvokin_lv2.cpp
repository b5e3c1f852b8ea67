/*
 * Drives the core gate from LV2 ports. Each run first stores the control values that changed. It
 * then walks the block's time events in order, gating the stretch before each event as one segment
 * and applying the event's update to the song position at its frame. A segment goes straight
 * through the gate, or, while bypassed or still fading back, through a chunked path that mixes a
 * copy of the dry input back in. currentSet and gate receive the parameters, song advances by each
 * segment's frames, and dryAmount carries the fade from one run to the next.
 */
#include "formats/lv2/tarvokin_lv2.h"

#include "core/panel_terms.h"
#include "core/parameter_store.h"
#include "core/relaxed.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <lv2/urid/urid.h>
#include <new>

namespace {

// Where an unconnected control port reads from: NaN, which stands for the
// parameter's default.
const float kUnconnectedControl = NAN;

const LV2_URID_Map* findMap(const LV2_Feature* const* features) {
    // A null feature list counts as empty. Without a map feature this answers null.
    for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr;
         ++feature) {
        if (std::strcmp((*feature)->URI, LV2_URID__map) == 0) {
            return static_cast<const LV2_URID_Map*>((*feature)->data);
        }
    }
    return nullptr;
}

// The frame at which an event takes effect: in order, within the block.
std::uint32_t eventFrame(std::int64_t sent, std::uint32_t cursor, std::uint32_t frames) {
    // An event stamped before the cursor (out of order or negative) takes effect at the cursor, so
    // segments never run backwards. One at or past the block's end is clamped to frames, which
    // leaves it an empty segment. E.g. cursor 100, sent 40: 100; frames 256, sent 300: 256.
    if (sent <= static_cast<std::int64_t>(cursor)) {
        return cursor;
    }
    return sent >= static_cast<std::int64_t>(frames) ? frames : static_cast<std::uint32_t>(sent);
}

} // namespace

TarvokinLv2* TarvokinLv2::create(double sampleRate, const LV2_Feature* const* features) {
    // The negated test also rejects NaN. std::nothrow makes an allocation failure answer null
    // instead of throwing.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) {
        return nullptr;
    }
    return new (std::nothrow) TarvokinLv2(sampleRate, features);
}

TarvokinLv2::TarvokinLv2(double rate, const LV2_Feature* const* features)
    : sampleRate(rate), uris(mapTimeUris(findMap(features))), currentSet(defaultParameterBlock()),
      song(rate) {
    // The gate's derived values start from the default block; later changes reach them through
    // storeHostValue in readParameterPorts.
    gate.updateStepLength(currentSet.noteValue);
    gate.updateDeclick(currentSet.declick);
    gate.setRampSampleRate(rate);
    // Every port starts at the shared NaN, so readParameterPorts dereferences each one without a
    // check.
    std::fill(std::begin(parameterPorts), std::end(parameterPorts), &kUnconnectedControl);
}

void TarvokinLv2::connectPort(std::uint32_t port, void* data) {
    switch (port) {
    case kPortInputLeft:
    case kPortInputRight:
        inputs[port - kPortInputLeft] = static_cast<const float*>(data);
        return;
    case kPortOutputLeft:
    case kPortOutputRight:
        outputs[port - kPortOutputLeft] = static_cast<float*>(data);
        return;
    case kPortSongPosition:
        positionEvents = static_cast<const LV2_Atom_Sequence*>(data);
        return;
    case kPortEnabled:
        enabledPort = static_cast<const float*>(data);
        return;
    default:
        // Indices past the last parameter port are ignored. The flag is recomputed on each
        // connection: it holds only while port i points at port 0's address plus i for every i.
        // Ports left on the shared NaN all share one address, so they fail the test.
        if (port >= kPortFirstParameter && port < kNumLv2Ports) {
            parameterPorts[port - kPortFirstParameter] =
                data != nullptr ? static_cast<const float*>(data) : &kUnconnectedControl;
            portsInOneArray = true;
            for (int index = 1; index < kNumParams; ++index) {
                portsInOneArray =
                    portsInOneArray && parameterPorts[index] == parameterPorts[0] + index;
            }
        }
        return;
    }
}

void TarvokinLv2::readParameterPorts() {
    // Ports rarely change between runs: one comparison of all their bits
    // finds whether any did (a host that keeps its control values in one
    // array, as most do, gets it as one block compare), and only then are
    // the changed ones stored.
    if (parametersStored) {
        // On the first run nothing has been stored yet, so every port is stored without
        // comparison.
        bool changed = false;
        if (portsInOneArray) {
            // Compares the raw bits of the host's whole array with storedPortBits; uint32_t and
            // float have the same size.
            changed = std::memcmp(parameterPorts[0], storedPortBits, sizeof storedPortBits) != 0;
        } else {
            std::uint32_t differences = 0;
            for (int index = 0; index < kNumParams; ++index) {
                // XOR leaves bits set only where a port differs. A NaN that has not changed
                // matches its stored bits, so it is not stored again.
                differences |=
                    std::bit_cast<std::uint32_t>(*parameterPorts[index]) ^ storedPortBits[index];
            }
            changed = differences != 0;
        }
        if (!changed) {
            return;
        }
    }
    for (int index = 0; index < kNumParams; ++index) {
        const float value = *parameterPorts[index];
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        if (parametersStored && bits == storedPortBits[index]) {
            continue;
        }
        storedPortBits[index] = bits;
        // Each changed value is converted from the panel's terms to a host value before it is
        // stored.
        storeHostValue(index, hostValueFromPanelTerms(index, value), currentSet, nullptr, gate);
    }
    parametersStored = true;
}

void TarvokinLv2::run(std::uint32_t frames) {
    readParameterPorts();
    std::uint32_t cursor = 0;
    // Each segment runs with the song state from before the event, and the update takes effect at
    // the event's frame. Several events at one frame give empty segments in between, which
    // runSegment skips.
    forEachTimeEvent(positionEvents, uris, [&](const TimeEvent& event) {
        const std::uint32_t at = eventFrame(event.frame, cursor, frames);
        runSegment(cursor, at);
        cursor = at;
        song.apply(event.update);
    });
    // The tail after the last event, or the whole block when no event came.
    runSegment(cursor, frames);
}

bool TarvokinLv2::hostEnabled() const {
    // Unconnected, or any value above 0 (NaN included, as LV2 hosts start
    // ports at their default): the plug-in runs.
    return enabledPort == nullptr || !(*enabledPort <= 0.0f);
}

bool TarvokinLv2::fading() const {
    // A nonzero dryAmount keeps the fading path after re-enabling, until the fade back to the gate
    // has finished.
    return dryAmount != 0.0 || !hostEnabled();
}

void TarvokinLv2::runSegment(std::uint32_t from, std::uint32_t to) {
    if (to <= from) {
        return;
    }
    if (fading()) {
        runSegmentFading(from, to);
        return;
    }
    gateFrames(from, to - from);
}

void TarvokinLv2::gateFrames(std::uint32_t from, std::uint32_t count) {
    // Taken at the segment's start frame; song moves on by count only after the gate has run.
    const BlockTime time = song.segmentTime();
    const float* in[2] = {inputs[0] != nullptr ? inputs[0] + from : nullptr,
                          inputs[1] != nullptr ? inputs[1] + from : nullptr};
    float* out[2] = {outputs[0] != nullptr ? outputs[0] + from : nullptr,
                     outputs[1] != nullptr ? outputs[1] + from : nullptr};
    // The gate reads both inputs of a frame before it writes its outputs.
    gate.process(currentSet, &time, sampleRate, in, out, static_cast<int>(count));
    // Exactly one output is connected.
    if ((out[0] == nullptr) != (out[1] == nullptr)) {
        // The gate writes both outputs or none: an output whose partner is
        // unconnected is silent, not what the host left in it.
        std::fill_n(out[0] != nullptr ? out[0] : out[1], count, 0.0f);
    }
    song.advance(count);
}

void TarvokinLv2::runSegmentFading(std::uint32_t from, std::uint32_t to) {
    const double target = hostEnabled() ? 0.0 : 1.0;
    // E.g. a 0.005 s declick at 48000 Hz is 240 frames, a step of 1/240 per frame. Under one
    // frame, including 0, the fade completes in a single frame.
    const double rampFrames = gate.snapshot().declickTime * sampleRate;
    const double step = rampFrames >= 1.0 ? 1.0 / rampFrames : 1.0;
    // Chunks keep the dry copy within kChunk frames. The copy is taken before gateFrames because
    // LV2 lets a host run in place, with outputs that alias the inputs.
    for (std::uint32_t chunk = from; chunk < to; chunk += kChunk) {
        const std::uint32_t count = std::min(kChunk, to - chunk);
        for (int channel = 0; channel < 2; ++channel) {
            if (inputs[channel] != nullptr) {
                std::copy_n(inputs[channel] + chunk, count, dry[channel]);
            } else {
                std::fill_n(dry[channel], count, 0.0f);
            }
        }
        gateFrames(chunk, count);
        // Without both outputs there is nothing to mix; the fade jumps to its end.
        if (outputs[0] == nullptr || outputs[1] == nullptr) {
            dryAmount = target;
            continue;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            // Moves one step toward target and clamps there, so dryAmount reaches exactly 0 and
            // fading() can turn false.
            dryAmount = dryAmount < target ? std::min(target, dryAmount + step)
                                           : std::max(target, dryAmount - step);
            for (int channel = 0; channel < 2; ++channel) {
                float& sample = outputs[channel][chunk + i];
                // A linear crossfade. E.g. dryAmount 0.25 gives 75% gate output and 25% input.
                sample =
                    static_cast<float>(sample * (1.0 - dryAmount) + dry[channel][i] * dryAmount);
            }
        }
    }
}
