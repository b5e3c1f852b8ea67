// The LV2 plug-in's own song position: anchors from time:Position, running
// on between events, and what it does with values a host should not send.
#include "formats/lv2/song_position.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kRate = 48000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TimeUpdate rolling(double bar, double barBeat, double bpm = 120.0, double beatsPerBar = 4.0,
                   double beatUnit = 4.0) {
    TimeUpdate update;
    update.bar = bar;
    update.barBeat = barBeat;
    update.beatsPerMinute = bpm;
    update.beatsPerBar = beatsPerBar;
    update.beatUnit = beatUnit;
    update.speed = 1.0;
    return update;
}

void expectStopped(const SongPosition& song, double tempo) {
    const BlockTime time = song.segmentTime();
    EXPECT_FALSE(time.playing);
    EXPECT_EQ(time.position, 0.0);
    EXPECT_EQ(time.tempo, tempo);
}

TEST(SongPosition, BeforeAnyPositionEverySegmentIsStoppedAt120) {
    SongPosition song(kRate);
    expectStopped(song, 120.0);
    TimeUpdate speedOnly; // a JACK transport without timebase: frame and speed only
    speedOnly.speed = 1.0;
    song.apply(speedOnly);
    song.advance(4096);
    expectStopped(song, 120.0);
}

struct AnchorCase {
    const char* what;
    TimeUpdate update;
    double quarterNotes;
    double tempo; // quarter notes per minute
};

TEST(SongPosition, AnchorsInQuarterNotesForEveryMeter) {
    const AnchorCase cases[] = {
        {"4/4 bar 2 beat 1.5", rolling(2, 1.5), 9.5, 120.0},
        {"6/8 bar 1 beat 3", rolling(1, 3, 180.0, 6, 8), 4.5, 90.0},
        {"7/8 bar 3 beat 6.25", rolling(3, 6.25, 210.0, 7, 8), (3 * 7 + 6.25) * 4 / 8, 105.0},
        {"3/2 bar 1 beat 0", rolling(1, 0, 60.0, 3, 2), 6.0, 120.0},
        {"count-in bar -1", rolling(-1, 2), -2.0, 120.0},
    };
    for (const AnchorCase& c : cases) {
        SongPosition song(kRate);
        song.apply(c.update);
        const BlockTime time = song.segmentTime();
        EXPECT_TRUE(time.playing) << c.what;
        EXPECT_EQ(time.position, c.quarterNotes) << c.what;
        EXPECT_EQ(time.tempo, c.tempo) << c.what;
    }
}

TEST(SongPosition, RunsOnFromTheAnchorByFramesTimesTheAdvance) {
    SongPosition song(kRate);
    song.apply(rolling(0, 1.0, 133.0));
    const double advance = 1.0 * 133.0 / 60.0 / kRate;
    song.advance(1000);
    song.advance(777);
    EXPECT_EQ(song.segmentTime().position, 1.0 + 1777.0 * advance);
}

TEST(SongPosition, ATempoChangeWithoutPositionContinuesFromTheRunningPosition) {
    SongPosition song(kRate);
    song.apply(rolling(0, 0.0));
    song.advance(24000); // half a second at 120: one beat
    TimeUpdate slower;
    slower.beatsPerMinute = 60.0;
    slower.beatUnit = 8.0; // ignored without a position: the tempo stays in quarters
    song.apply(slower);
    EXPECT_EQ(song.segmentTime().position, 1.0);
    EXPECT_EQ(song.segmentTime().tempo, 60.0);
    song.advance(48000);
    EXPECT_EQ(song.segmentTime().position, 2.0);
}

TEST(SongPosition, SpeedZeroOrBackwardsStopsNaNIsIgnored) {
    SongPosition song(kRate);
    song.apply(rolling(0, 2.0, 90.0));
    TimeUpdate update;
    update.speed = kNaN;
    song.apply(update);
    EXPECT_TRUE(song.segmentTime().playing);
    for (double stopping : {0.0, -1.0, -kInf}) {
        update.speed = stopping;
        song.apply(update);
        expectStopped(song, 90.0);
    }
    // Rolling again without a position: on from where it stopped.
    update.speed = 1.0;
    song.apply(update);
    EXPECT_EQ(song.segmentTime().position, 2.0);
    // Half speed: the gate's tempo is the transport's.
    update.speed = 0.5;
    song.apply(update);
    EXPECT_EQ(song.segmentTime().tempo, 45.0);
}

TEST(SongPosition, UnusableValuesAreIgnoredLikeMissingKeys) {
    for (double bpm : {kNaN, 0.0, -120.0, kInf, 1e9}) {
        SongPosition song(kRate);
        song.apply(rolling(1, 0.0, bpm));
        EXPECT_EQ(song.segmentTime().tempo, 120.0) << bpm;
        EXPECT_EQ(song.segmentTime().position, 4.0) << bpm;
    }
    for (double bad : {kNaN, 0.0, -4.0, kInf}) {
        SongPosition song(kRate);
        song.apply(rolling(1, 1.0, 120.0, bad, bad));
        EXPECT_EQ(song.segmentTime().position, 5.0) << bad; // 4/4 kept
    }
    for (double barBeat : {kNaN, kInf, -kInf}) {
        SongPosition song(kRate);
        song.apply(rolling(3, barBeat));
        expectStopped(song, 120.0); // no position has come
    }
    SongPosition song(kRate);
    song.apply(rolling(kNaN, 1.0));
    EXPECT_EQ(song.segmentTime().position, 1.0); // the bar kept at 0
}

TEST(SongPosition, AHugeBarGivesAPositionTheGateRunsAsNoPosition) {
    SongPosition song(kRate);
    song.apply(rolling(1e300, 0.0));
    const BlockTime time = song.segmentTime();
    EXPECT_TRUE(std::isfinite(time.position));
    EXPECT_GT(time.position, 4294967296.0); // beyond what the gate takes as a song position
}

} // namespace
