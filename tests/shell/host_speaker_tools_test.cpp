// The speaker-arrangement tools: allocation size and contents, release,
// copying of speaker records and whole arrangements, and null arguments.
#include "tests/shell/host_probe_effect.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Tests the effect's speaker-arrangement helpers: allocating a VstSpeakerArrangement with room for
// a given number of speaker records, releasing it, copying one speaker record, and making one
// arrangement match another. The fixture gives each test a fresh ProbeEffect. Helpers check for
// zero bytes and build speaker records with every field filled, so that copies can be compared
// field by field and byte by byte. Blocks allocated through the effect are released through it,
// and a failed allocation or match leaves the target pointer null.
class SpeakerTools : public ::testing::Test {
protected:
    ProbeJournal journal;
    ProbeEffect effect{journal};
};

// Byte scan used to prove that freshly allocated speaker records are zero-filled.
bool allZero(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// Every field gets a distinct nonzero value, including future bytes 1, 2, 3 and so on, so a
// skipped field shows up in a copy; strncpy leaves the last name byte zero from the
// value-initialization.
VstSpeakerProperties namedSpeaker(const char* name, float azimuth) {
    VstSpeakerProperties speaker{};
    std::strncpy(speaker.name, name, sizeof(speaker.name) - 1);
    speaker.azimuth = azimuth;
    speaker.elevation = 0.25f;
    speaker.radius = 2.0f;
    speaker.reserved = 3.0f;
    speaker.type = 7;
    for (std::size_t i = 0; i < sizeof(speaker.future); ++i) {
        speaker.future[i] = static_cast<char>(i + 1);
    }
    return speaker;
}

TEST_F(SpeakerTools, AllocateTwoChannelsGivesAZeroedBlockOf232Bytes) {
    VstSpeakerArrangement* arrangement = nullptr;
    // Two channels take 232 bytes: two 112-byte speaker records after an 8-byte header, which the
    // write to byte 231 below relies on.
    ASSERT_TRUE(effect.allocateArrangement(&arrangement, 2));
    ASSERT_NE(arrangement, nullptr);
    EXPECT_EQ(arrangement->numChannels, 2);
    EXPECT_EQ(arrangement->type, 0);
    // speakerAt gives the i-th record inside the block, and both records must be all zero.
    EXPECT_TRUE(allZero(speakerAt(arrangement, 0), 2 * sizeof(VstSpeakerProperties)));
    // The last byte of the second record belongs to the block (the sanitizer
    // build reports a write past a shorter one).
    reinterpret_cast<unsigned char*>(arrangement)[231] = 1;
    // Deallocation frees the block and sets the caller's pointer to null.
    EXPECT_TRUE(effect.deallocateArrangement(&arrangement));
    EXPECT_EQ(arrangement, nullptr);
}

TEST_F(SpeakerTools, AllocateReplacesAnExistingArrangement) {
    VstSpeakerArrangement* arrangement = nullptr;
    ASSERT_TRUE(effect.allocateArrangement(&arrangement, 8));
    ASSERT_TRUE(effect.allocateArrangement(&arrangement, 0)); // the old block is released
    // A count of zero is accepted.
    EXPECT_EQ(arrangement->numChannels, 0);
    EXPECT_TRUE(effect.deallocateArrangement(&arrangement));
}

TEST_F(SpeakerTools, NegativeChannelCountFailsAndLeavesNothingBehind) {
    VstSpeakerArrangement* arrangement = nullptr;
    ASSERT_TRUE(effect.allocateArrangement(&arrangement, 2));
    // The failure still leaves the place null instead of keeping the 2-channel block.
    EXPECT_FALSE(effect.allocateArrangement(&arrangement, -1));
    EXPECT_EQ(arrangement, nullptr);
}

TEST_F(SpeakerTools, NullPlacesAnswerFalse) {
    // Each helper answers false for a null place or a null source.
    EXPECT_FALSE(effect.allocateArrangement(nullptr, 2));
    EXPECT_FALSE(effect.deallocateArrangement(nullptr));
    VstSpeakerProperties speaker{};
    EXPECT_FALSE(effect.copySpeaker(nullptr, &speaker));
    EXPECT_FALSE(effect.copySpeaker(&speaker, nullptr));
    VstSpeakerArrangement* arrangement = nullptr;
    EXPECT_FALSE(effect.matchArrangement(&arrangement, nullptr));
    VstSpeakerArrangement source{};
    EXPECT_FALSE(effect.matchArrangement(nullptr, &source));
    VstSpeakerArrangement* empty = nullptr;
    EXPECT_TRUE(effect.deallocateArrangement(&empty)) << "nothing stored is fine";
}

TEST_F(SpeakerTools, CopySpeakerCopiesEveryFieldAndBoundsTheName) {
    VstSpeakerProperties from = namedSpeaker("Left", 0.5f);
    std::memset(from.name, 'x', sizeof(from.name)); // no terminator at all
    VstSpeakerProperties to{};
    // The destination is filled with 0x55, so any field that is not written stays visibly wrong.
    std::memset(&to, 0x55, sizeof(to));
    ASSERT_TRUE(effect.copySpeaker(&to, &from));
    // The name copy is bounded: 63 'x' characters and a terminator in the last byte, so reading
    // to.name stops inside the array.
    EXPECT_EQ(std::string(to.name), std::string(63, 'x'));
    EXPECT_EQ(to.name[63], '\0');
    EXPECT_EQ(to.type, 7);
    EXPECT_EQ(to.azimuth, 0.5f);
    EXPECT_EQ(to.elevation, 0.25f);
    EXPECT_EQ(to.radius, 2.0f);
    EXPECT_EQ(to.reserved, 3.0f);
    // The reserved future bytes are copied too.
    EXPECT_EQ(std::memcmp(to.future, from.future, sizeof(to.future)), 0);
}

TEST_F(SpeakerTools, MatchCopiesTypeAndEveryChannel) {
    VstSpeakerArrangement* source = nullptr;
    ASSERT_TRUE(effect.allocateArrangement(&source, 2));
    source->type = 1;
    *speakerAt(source, 0) = namedSpeaker("L", -30.0f);
    *speakerAt(source, 1) = namedSpeaker("R", 30.0f);

    VstSpeakerArrangement* copy = nullptr;
    ASSERT_TRUE(effect.allocateArrangement(&copy, 5)); // replaced by the match
    // Matching replaces copy's 5-channel block with one sized for the source's 2 channels and
    // copies the type and each record.
    ASSERT_TRUE(effect.matchArrangement(&copy, source));
    EXPECT_EQ(copy->type, 1);
    EXPECT_EQ(copy->numChannels, 2);
    // 2 * 112 is the size of the two speaker records, which are compared byte for byte.
    EXPECT_EQ(std::memcmp(speakerAt(copy, 0), speakerAt(source, 0), 2 * 112), 0);

    // Passing the same arrangement as both place and source must keep its contents intact.
    EXPECT_TRUE(effect.matchArrangement(&source, source)) << "matching itself keeps it";
    EXPECT_EQ(source->numChannels, 2);
    EXPECT_STREQ(speakerAt(source, 1)->name, "R");

    effect.deallocateArrangement(&copy);
    effect.deallocateArrangement(&source);
}

TEST_F(SpeakerTools, MatchFailsForANegativeChannelCount) {
    VstSpeakerArrangement source{};
    // A negative count in the source fails the match and leaves copy null.
    source.numChannels = -3;
    VstSpeakerArrangement* copy = nullptr;
    EXPECT_FALSE(effect.matchArrangement(&copy, &source));
    EXPECT_EQ(copy, nullptr);
}

TEST_F(SpeakerTools, ArrangementQueryStoresNullInBothPlaces) {
    VstSpeakerArrangement dummy{};
    VstSpeakerArrangement* input = &dummy;
    VstSpeakerArrangement* output = &dummy;
    // The base answers false and nulls both output pointers, even though they pointed at a valid
    // arrangement.
    EXPECT_FALSE(effect.getSpeakerArrangement(&input, &output));
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
}

} // namespace
