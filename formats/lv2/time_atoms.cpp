/*
 * Reads LV2 time:Position objects into a TimeUpdate. mapTimeUris maps every URI it needs once
 * through the host's map. readTimePosition accepts only an object whose type is time:Position,
 * walks its properties in 8-byte padded steps within the atom's size, and copies each numeric
 * value of a known key into the update. Absent or non-numeric keys leave their fields as they
 * were.
 */
#include "formats/lv2/time_atoms.h"

#include <cstring>
#include <lv2/time/time.h>

namespace {

LV2_URID mapped(const LV2_URID_Map* map, const char* uri) {
    // Without a usable map each URID is 0, which LV2 never hands out for a real URI.
    return map != nullptr && map->map != nullptr ? map->map(map->handle, uri) : 0;
}

// A numeric atom's value; nothing for another type or a body too short.
std::optional<double> numberOf(const LV2_Atom* value, const TimeUris& uris) {
    // The value's body follows the atom header.
    const auto* body = reinterpret_cast<const std::uint8_t*>(value + 1);
    auto read = [&](auto sample) -> std::optional<double> {
        // The body must hold the whole type before it is read; memcpy makes no assumption about
        // alignment.
        if (value->size < sizeof sample) {
            return std::nullopt;
        }
        std::memcpy(&sample, body, sizeof sample);
        return static_cast<double>(sample);
    };
    if (value->type == uris.atomFloat) {
        return read(float{});
    }
    if (value->type == uris.atomDouble) {
        return read(double{});
    }
    if (value->type == uris.atomLong) {
        return read(std::int64_t{});
    }
    // LV2 stores a Bool as a 32-bit int, so it reads as 0 or 1.
    if (value->type == uris.atomInt || value->type == uris.atomBool) {
        return read(std::int32_t{});
    }
    return std::nullopt;
}

} // namespace

TimeUris mapTimeUris(const LV2_URID_Map* map) {
    TimeUris uris;
    if (map == nullptr || map->map == nullptr) {
        return uris;
    }
    uris.atomSequence = mapped(map, LV2_ATOM__Sequence);
    uris.atomObject = mapped(map, LV2_ATOM__Object);
    uris.atomBlank = mapped(map, LV2_ATOM__Blank);
    uris.atomInt = mapped(map, LV2_ATOM__Int);
    uris.atomLong = mapped(map, LV2_ATOM__Long);
    uris.atomFloat = mapped(map, LV2_ATOM__Float);
    uris.atomDouble = mapped(map, LV2_ATOM__Double);
    uris.atomBool = mapped(map, LV2_ATOM__Bool);
    uris.position = mapped(map, LV2_TIME__Position);
    uris.bar = mapped(map, LV2_TIME__bar);
    uris.barBeat = mapped(map, LV2_TIME__barBeat);
    uris.beatUnit = mapped(map, LV2_TIME__beatUnit);
    uris.beatsPerBar = mapped(map, LV2_TIME__beatsPerBar);
    uris.beatsPerMinute = mapped(map, LV2_TIME__beatsPerMinute);
    uris.speed = mapped(map, LV2_TIME__speed);
    return uris;
}

bool readTimePosition(const LV2_Atom* atom, const TimeUris& uris, TimeUpdate& update) {
    // A position URID of 0 means the URIs were never mapped. The object's header must fit in the
    // atom before its otype is read.
    if (uris.position == 0 || (atom->type != uris.atomObject && atom->type != uris.atomBlank) ||
        atom->size < sizeof(LV2_Atom_Object_Body)) {
        return false;
    }
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
    if (object->body.otype != uris.position) {
        return false;
    }
    const auto* body = reinterpret_cast<const std::uint8_t*>(&object->body);
    const std::uint32_t size = atom->size;
    std::uint32_t offset = sizeof(LV2_Atom_Object_Body);
    // offset never exceeds size: it starts at the header's size, which was checked, and only takes
    // values below size. So the unsigned subtraction cannot wrap.
    while (size - offset >= sizeof(LV2_Atom_Property_Body)) {
        const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(body + offset);
        const std::uint32_t room =
            size - offset - static_cast<std::uint32_t>(sizeof(LV2_Atom_Property_Body));
        if (property->value.size > room) {
            break; // a property that runs past its object ends the reading
        }
        const std::optional<double> number = numberOf(&property->value, uris);
        if (number.has_value()) {
            const LV2_URID key = property->key;
            if (key == uris.bar) {
                update.bar = number;
            } else if (key == uris.barBeat) {
                update.barBeat = number;
            } else if (key == uris.beatUnit) {
                update.beatUnit = number;
            } else if (key == uris.beatsPerBar) {
                update.beatsPerBar = number;
            } else if (key == uris.beatsPerMinute) {
                update.beatsPerMinute = number;
            } else if (key == uris.speed) {
                update.speed = number;
            }
        }
        // Each property is a 16-byte header followed by its value padded to 8 bytes. E.g. a float
        // value of size 4 pads to 8, so the next property starts 24 bytes further on. The sum is
        // taken in 64 bits so that a huge size cannot wrap.
        const std::uint64_t next =
            static_cast<std::uint64_t>(offset) + sizeof(LV2_Atom_Property_Body) +
            ((static_cast<std::uint64_t>(property->value.size) + 7u) & ~7ull);
        if (next >= size) {
            break;
        }
        offset = static_cast<std::uint32_t>(next);
    }
    // True for any well-formed Position object, even one that held no known key.
    return true;
}
