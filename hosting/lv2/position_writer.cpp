/*
 * Turns position messages into one LV2 atom sequence in the caller's buffer, using an atom forge
 * and keys mapped once at construction. write points the forge at the buffer, opens the sequence
 * and adds one event per message through writeOne. writeOne writes a time:Position object, and
 * number picks Float or Double atoms for the fractional fields. A message that does not fit is
 * rolled back and ends the loop, so the sequence holds only whole events.
 */
#include "hosting/lv2/position_writer.h"

#include <lv2/time/time.h>

namespace hosting {

PositionWriter::PositionWriter(UridMap& map)
    : position(map.map(LV2_TIME__Position)), frameKey(map.map(LV2_TIME__frame)),
      speedKey(map.map(LV2_TIME__speed)), barKey(map.map(LV2_TIME__bar)),
      barBeatKey(map.map(LV2_TIME__barBeat)), beatUnitKey(map.map(LV2_TIME__beatUnit)),
      beatsPerBarKey(map.map(LV2_TIME__beatsPerBar)),
      beatsPerMinuteKey(map.map(LV2_TIME__beatsPerMinute)) {
    // The forge maps its own atom types (Long, Int, Float, Object) through the same map as the
    // keys above.
    lv2_atom_forge_init(&forge, map.mapFeature());
}

std::size_t PositionWriter::write(const std::vector<PositionMessage>& messages,
                                  AtomBuffer& buffer) {
    lv2_atom_forge_set_buffer(&forge, static_cast<std::uint8_t*>(buffer.data()), buffer.capacity());
    LV2_Atom_Forge_Frame sequenceFrame;
    // A buffer too small even for the sequence header gives 0 messages written.
    if (lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0) == 0) {
        return 0;
    }
    // The forge writes from the buffer's start, so the sequence atom sits at data(), and its size
    // grows as each event is forged.
    auto* sequence = static_cast<LV2_Atom_Sequence*>(buffer.data());
    std::size_t written = 0;
    for (const PositionMessage& message : messages) {
        // The forge adds each piece it writes to the open sequence's size, so the size and the
        // offset must be restored together to drop a partial event.
        const std::uint32_t sizeBefore = sequence->atom.size;
        const std::uint32_t offsetBefore = forge.offset;
        if (!writeOne(message)) {
            // Take back the part of the event that fitted.
            sequence->atom.size = sizeBefore;
            forge.offset = offsetBefore;
            break;
        }
        ++written;
    }
    // Pop closes the sequence frame even after a break, leaving the forge's frame stack empty for
    // the next write.
    lv2_atom_forge_pop(&forge, &sequenceFrame);
    return written;
}

// Writes the key, then the value as a Float atom (narrowed from double) or as a Double atom.
// Answers false if either one does not fit.
bool PositionWriter::number(LV2_URID key, double value, bool asFloat) {
    return lv2_atom_forge_key(&forge, key) != 0 &&
           (asFloat ? lv2_atom_forge_float(&forge, static_cast<float>(value))
                    : lv2_atom_forge_double(&forge, value)) != 0;
}

bool PositionWriter::writeOne(const PositionMessage& m) {
    LV2_Atom_Forge_Frame object;
    // Short-circuit: when the frame time does not fit, no object frame is opened, so the early
    // return needs no pop.
    bool ok = lv2_atom_forge_frame_time(&forge, m.frame) != 0 &&
              lv2_atom_forge_object(&forge, &object, 0, position) != 0;
    if (!ok) {
        return false;
    }
    // The frame key is always written, as a Long. The optional fields below follow only when
    // present, and every later one is skipped after a failure.
    ok = lv2_atom_forge_key(&forge, frameKey) != 0 && lv2_atom_forge_long(&forge, m.songFrame) != 0;
    if (ok && m.speed) {
        ok = number(speedKey, *m.speed, m.floats);
    }
    if (ok && m.bar) {
        ok = lv2_atom_forge_key(&forge, barKey) != 0 && lv2_atom_forge_long(&forge, *m.bar) != 0;
    }
    if (ok && m.barBeat) {
        ok = number(barBeatKey, *m.barBeat, m.floats);
    }
    if (ok && m.beatUnit) {
        ok = lv2_atom_forge_key(&forge, beatUnitKey) != 0 &&
             lv2_atom_forge_int(&forge, *m.beatUnit) != 0;
    }
    if (ok && m.beatsPerBar) {
        ok = number(beatsPerBarKey, *m.beatsPerBar, m.floats);
    }
    if (ok && m.beatsPerMinute) {
        ok = number(beatsPerMinuteKey, *m.beatsPerMinute, m.floats);
    }
    // The object frame is popped even on failure to keep the forge's frames balanced; write then
    // rewinds the sequence.
    lv2_atom_forge_pop(&forge, &object);
    return ok;
}

} // namespace hosting
