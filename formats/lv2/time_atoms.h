// Reading time:Position events out of the song-position port's atom
// sequence, defensively: a host's sequence is read only within its declared
// size, an event or property that runs past its container ends the reading,
// and a key's value may come as any numeric atom.
#pragma once

#include "formats/lv2/time_update.h"

#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

struct TimeUris {
    LV2_URID atomSequence = 0;
    LV2_URID atomObject = 0;
    LV2_URID atomBlank = 0;
    LV2_URID atomInt = 0;
    LV2_URID atomLong = 0;
    LV2_URID atomFloat = 0;
    LV2_URID atomDouble = 0;
    LV2_URID atomBool = 0;
    LV2_URID position = 0;
    LV2_URID bar = 0;
    LV2_URID barBeat = 0;
    LV2_URID beatUnit = 0;
    LV2_URID beatsPerBar = 0;
    LV2_URID beatsPerMinute = 0;
    LV2_URID speed = 0;
};

// The URIDs of the host's map; all 0 (nothing matches) without one.
TimeUris mapTimeUris(const LV2_URID_Map* map);

// One time:Position event: its frame within the block (as sent, possibly
// out of range) and what it says.
struct TimeEvent {
    std::int64_t frame;
    TimeUpdate update;
};

// Walks the sequence's events in order and calls onEvent for each
// time:Position object among them. Answers nothing for a null sequence, one
// of another type or one too short for its header.
template <typename OnEvent>
void forEachTimeEvent(const LV2_Atom_Sequence* sequence, const TimeUris& uris, OnEvent onEvent);

// The update an object atom carries when it is a time:Position, read within
// the atom's declared size; false for anything else.
bool readTimePosition(const LV2_Atom* atom, const TimeUris& uris, TimeUpdate& update);

template <typename OnEvent>
void forEachTimeEvent(const LV2_Atom_Sequence* sequence, const TimeUris& uris, OnEvent onEvent) {
    if (sequence == nullptr || uris.atomSequence == 0 || sequence->atom.type != uris.atomSequence ||
        sequence->atom.size < sizeof(LV2_Atom_Sequence_Body)) {
        return;
    }
    const auto* body = reinterpret_cast<const std::uint8_t*>(&sequence->body);
    const std::uint32_t size = sequence->atom.size;
    std::uint32_t offset = sizeof(LV2_Atom_Sequence_Body);
    while (size - offset >= sizeof(LV2_Atom_Event)) {
        const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body + offset);
        const std::uint32_t room =
            size - offset - static_cast<std::uint32_t>(sizeof(LV2_Atom_Event));
        if (event->body.size > room) {
            return; // the event runs past the sequence: nothing after it is trusted
        }
        TimeEvent timeEvent{event->time.frames, {}};
        if (readTimePosition(&event->body, uris, timeEvent.update)) {
            onEvent(timeEvent);
        }
        const std::uint64_t next = static_cast<std::uint64_t>(offset) + sizeof(LV2_Atom_Event) +
                                   ((static_cast<std::uint64_t>(event->body.size) + 7u) & ~7ull);
        if (next >= size) {
            return;
        }
        offset = static_cast<std::uint32_t>(next);
    }
}
