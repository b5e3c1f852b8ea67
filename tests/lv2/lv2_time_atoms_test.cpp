// Reading time:Position out of a host's atom sequence: every numeric type,
// and sequences, objects and values that are not what they claim.
#include "formats/lv2/time_atoms.h"
#include "tests/lv2/urid_map.h"

#include <cstring>
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <string>
#include <vector>

namespace {

// Builds one atom sequence in a fixed 4096-byte buffer through the LV2 forge, with its own URID
// map. The constructor opens the sequence and read() closes it (or a test pops sequenceFrame
// itself), so every event forged in between lands inside that sequence.
struct Sequence {
    TestUridMap map;
    LV2_Atom_Forge forge;
    // Aligned to 8 because atom bodies are padded to 8 bytes and atoms() reads the start of this
    // buffer back as the sequence header.
    alignas(8) std::uint8_t buffer[4096] = {};
    LV2_Atom_Forge_Frame sequenceFrame;
    TimeUris uris;

    // The forge needs the map before anything else, and the buffer before the sequence head. The
    // head is written with unit 0, and event times come from lv2_atom_forge_frame_time.
    Sequence() {
        lv2_atom_forge_init(&forge, map.map());
        // Mapped with the same map the forge uses, so the URIDs that key() forges are the ones the
        // reader compares against.
        uris = mapTimeUris(map.map());
        lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
        lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
    }

    // Starts a time:Position object at frame; properties follow. The forge
    // keeps a pointer to the object's frame until it is ended.
    void position(LV2_Atom_Forge_Frame& object, std::int64_t frame,
                  const char* otype = LV2_TIME__Position) {
        // Each sequence event is a time stamp followed by its body, so the frame has to be written
        // before the object starts.
        lv2_atom_forge_frame_time(&forge, frame);
        lv2_atom_forge_object(&forge, &object, 0, map(otype));
    }
    void key(const char* uri) { lv2_atom_forge_key(&forge, map(uri)); }
    void end(LV2_Atom_Forge_Frame& frame) { lv2_atom_forge_pop(&forge, &frame); }

    // The buffer starts with the sequence atom, so this is the whole sequence. Its size covers the
    // events only once the sequence frame has been popped.
    LV2_Atom_Sequence* atoms() { return reinterpret_cast<LV2_Atom_Sequence*>(buffer); }

    // Popping the sequence frame fixes atom.size to cover every forged event; the events are then
    // collected in the order the reader hands them over.
    std::vector<TimeEvent> read() {
        lv2_atom_forge_pop(&forge, &sequenceFrame);
        std::vector<TimeEvent> events;
        forEachTimeEvent(atoms(), uris, [&](const TimeEvent& event) { events.push_back(event); });
        return events;
    }
};

// Each value uses a different atom type (Long, Float, Int, Double, Bool) on a different key, and
// all of them come back as doubles; a Bool true reads as speed 1.0.
TEST(TimeAtoms, EveryNumericTypeIsReadForEveryKey) {
    Sequence s;
    LV2_Atom_Forge_Frame object;
    s.position(object, 17);
    s.key(LV2_TIME__bar);
    lv2_atom_forge_long(&s.forge, 12);
    s.key(LV2_TIME__barBeat);
    lv2_atom_forge_float(&s.forge, 1.5f);
    s.key(LV2_TIME__beatUnit);
    lv2_atom_forge_int(&s.forge, 8);
    s.key(LV2_TIME__beatsPerBar);
    lv2_atom_forge_double(&s.forge, 6.0);
    s.key(LV2_TIME__beatsPerMinute);
    lv2_atom_forge_double(&s.forge, 133.25);
    s.key(LV2_TIME__speed);
    lv2_atom_forge_bool(&s.forge, true);
    s.end(object);
    const std::vector<TimeEvent> events = s.read();
    ASSERT_EQ(events.size(), 1u);
    const TimeUpdate& u = events[0].update;
    EXPECT_EQ(events[0].frame, 17);
    EXPECT_EQ(u.bar, 12.0);
    EXPECT_EQ(u.barBeat, 1.5);
    EXPECT_EQ(u.beatUnit, 8.0);
    EXPECT_EQ(u.beatsPerBar, 6.0);
    EXPECT_EQ(u.beatsPerMinute, 133.25);
    EXPECT_EQ(u.speed, 1.0);
}

// The first object has another otype and is skipped whole. In the second, the String speed is
// dropped while the Float tempo is kept. The bare Int event at frame 9 adds nothing.
TEST(TimeAtoms, OtherObjectsAndValuesOfOtherTypesAreLeftOut) {
    Sequence s;
    LV2_Atom_Forge_Frame other;
    s.position(other, 0, "urn:example:not-a-position");
    s.key(LV2_TIME__speed);
    lv2_atom_forge_float(&s.forge, 1.0f);
    s.end(other);
    LV2_Atom_Forge_Frame position;
    s.position(position, 5);
    s.key(LV2_TIME__speed);
    lv2_atom_forge_string(&s.forge, "fast", 4);
    s.key(LV2_TIME__beatsPerMinute);
    lv2_atom_forge_float(&s.forge, 99.0f);
    s.end(position);
    lv2_atom_forge_frame_time(&s.forge, 9);
    lv2_atom_forge_int(&s.forge, 3); // an event that is no object at all
    const std::vector<TimeEvent> events = s.read();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame, 5);
    EXPECT_FALSE(events[0].update.speed.has_value());
    EXPECT_EQ(events[0].update.beatsPerMinute, 99.0);
}

TEST(TimeAtoms, ReadingStopsWhereSizesRunPastTheirContainer) {
    // An event whose body claims more than the sequence holds: it and what
    // follows are dropped, what came before is kept.
    {
        Sequence s;
        LV2_Atom_Forge_Frame first;
        s.position(first, 1);
        s.key(LV2_TIME__speed);
        lv2_atom_forge_float(&s.forge, 1.0f);
        s.end(first);
        LV2_Atom_Forge_Frame second;
        s.position(second, 2);
        s.key(LV2_TIME__speed);
        lv2_atom_forge_float(&s.forge, 0.0f);
        s.end(second);
        lv2_atom_forge_pop(&s.forge, &s.sequenceFrame);
        LV2_Atom_Sequence* sequence = s.atoms();
        // Each event takes its header plus its body padded to 8 bytes, so adding this to the first
        // event's address gives the second event.
        const std::uint32_t firstEventSize =
            sizeof(LV2_Atom_Event) +
            lv2_atom_pad_size(reinterpret_cast<LV2_Atom_Event*>(sequence + 1)->body.size);
        auto* secondEvent = reinterpret_cast<LV2_Atom_Event*>(
            reinterpret_cast<std::uint8_t*>(sequence + 1) + firstEventSize);
        // 1 << 30 bytes is far past the 4096-byte buffer, so the reader must stop at the second
        // event without reading its body.
        secondEvent->body.size = 1u << 30;
        std::vector<TimeEvent> events;
        forEachTimeEvent(sequence, s.uris, [&](const TimeEvent& e) { events.push_back(e); });
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].frame, 1);
        // A declared size shorter than its first event: nothing is read.
        sequence->atom.size = sizeof(LV2_Atom_Sequence_Body) + sizeof(LV2_Atom_Event) + 4;
        events.clear();
        forEachTimeEvent(sequence, s.uris, [&](const TimeEvent& e) { events.push_back(e); });
        EXPECT_TRUE(events.empty());
    }
    // A property whose value runs past its object: the keys before it count.
    {
        Sequence s;
        LV2_Atom_Forge_Frame object;
        s.position(object, 3);
        s.key(LV2_TIME__beatsPerMinute);
        lv2_atom_forge_float(&s.forge, 140.0f);
        s.key(LV2_TIME__speed);
        // The forge wrote into a fixed buffer, so deref turns its ref into a pointer that stays
        // valid after the object ends; this lets the size be changed afterwards.
        auto* speed = reinterpret_cast<LV2_Atom*>(
            lv2_atom_forge_deref(&s.forge, lv2_atom_forge_float(&s.forge, 1.0f)));
        s.end(object);
        // 1 MiB is larger than the whole object, so speed is dropped while the tempo forged before
        // it is kept.
        speed->size = 1u << 20;
        const std::vector<TimeEvent> events = s.read();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].update.beatsPerMinute, 140.0);
        EXPECT_FALSE(events[0].update.speed.has_value());
    }
    // A value too short for its type is no value.
    {
        Sequence s;
        LV2_Atom_Forge_Frame object;
        s.position(object, 4);
        s.key(LV2_TIME__bar);
        auto* bar = reinterpret_cast<LV2_Atom*>(
            lv2_atom_forge_deref(&s.forge, lv2_atom_forge_long(&s.forge, 7)));
        s.end(object);
        // A Long body takes 8 bytes, so a size of 4 means bar is unset, yet the object still
        // yields an event.
        bar->size = 4;
        const std::vector<TimeEvent> events = s.read();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FALSE(events[0].update.bar.has_value());
    }
}

// A null sequence, URIs mapped from a null map and a sequence retyped as a Tuple must each yield
// zero events. The final call on the untouched sequence shows the count of 1 comes only from it.
TEST(TimeAtoms, NoMapNoSequenceOrAnotherTypeReadsNothing) {
    Sequence s;
    LV2_Atom_Forge_Frame object;
    s.position(object, 0);
    s.key(LV2_TIME__speed);
    lv2_atom_forge_float(&s.forge, 1.0f);
    s.end(object);
    lv2_atom_forge_pop(&s.forge, &s.sequenceFrame);
    int seen = 0;
    auto count = [&](const TimeEvent&) { ++seen; };
    forEachTimeEvent(nullptr, s.uris, count);
    forEachTimeEvent(s.atoms(), mapTimeUris(nullptr), count);
    // Only the header is copied and retyped, so the original buffer stays a valid sequence for the
    // last call.
    LV2_Atom_Sequence copy = *s.atoms();
    copy.atom.type = s.map(LV2_ATOM__Tuple);
    forEachTimeEvent(&copy, s.uris, count);
    EXPECT_EQ(seen, 0);
    forEachTimeEvent(s.atoms(), s.uris, count);
    EXPECT_EQ(seen, 1);
}

} // namespace
