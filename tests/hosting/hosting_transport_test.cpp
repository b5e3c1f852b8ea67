// Song positions for the time record: exact beats at block starts, flags.
#include "hosting/vst2/transport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace hosting {
namespace {

// At 120 bpm and 44100 Hz a beat is 22050 frames, so frame 22050 is beat 1; EXPECT_EQ demands the
// exact double, so no rounding error may build up even at 36 million frames.
TEST(HostingTransport, BlockStartsOnABeatGiveThatBeatExactly) {
    const struct {
        double tempo;
        double sampleRate;
        double startBeat;
        std::int64_t frame;
        double beat;
    } kCases[] = {
        {120.0, 44100.0, 0.0, 22050, 1.0},
        {120.0, 44100.0, 0.0, 22050 * 1000, 1000.0},
        {133.0, 44100.0, 0.0, 0, 0.0},
        {90.0, 48000.0, 2.0, 32000 * 3, 5.0},
        {140.0, 96000.0, -1.0, 0, -1.0},
        // 60 s at 133 bpm is 133 beats, though a beat is no whole number of frames.
        {133.0, 44100.0, 0.0, 44100 * 60, 133.0},
        {175.0, 44100.0, 0.5, 44100LL * 60 * 60 * 10, 0.5 + 175.0 * 60 * 10},
    };
    // Each case also checks that the frame, tempo and rate reach the time record unchanged.
    for (const auto& c : kCases) {
        const Transport transport{c.tempo, c.startBeat, true, c.sampleRate};
        const VstTimeInfo info = timeInfoAt(transport, c.frame);
        EXPECT_EQ(info.ppqPos, c.beat) << c.tempo << " bpm, frame " << c.frame;
        EXPECT_EQ(info.samplePos, static_cast<double>(c.frame));
        EXPECT_EQ(info.tempo, c.tempo);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
    }
}

// Only the playing flag follows the transport state; the position still advances while stopped.
TEST(HostingTransport, FlagsSayWhetherTheTransportPlays) {
    Transport transport{120.0, 4.0, true, 44100.0};
    EXPECT_EQ(timeInfoAt(transport, 0).flags,
              kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid);
    transport.playing = false;
    const VstTimeInfo stopped = timeInfoAt(transport, 22050);
    EXPECT_EQ(stopped.flags, kVstPpqPosValid | kVstTempoValid);
    // Start beat 4 plus 22050 frames at 120 bpm and 44100 Hz gives beat 5.
    EXPECT_EQ(stopped.ppqPos, 5.0);
}

// Zero, negative, NaN or infinite tempo or rate leaves ppqPos at the start beat for any frame,
// here 1000.
TEST(HostingTransport, UnusableTempoOrRateKeepsTheStartBeat) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double tempo;
        double sampleRate;
    } kCases[] = {{0.0, 44100.0}, {-120.0, 44100.0}, {kNaN, 44100.0}, {kInf, 44100.0},
                  {120.0, 0.0},   {120.0, -1.0},     {120.0, kNaN},   {120.0, kInf}};
    for (const auto& c : kCases) {
        const VstTimeInfo info = timeInfoAt(Transport{c.tempo, 3.0, true, c.sampleRate}, 1000);
        EXPECT_EQ(info.ppqPos, 3.0) << c.tempo << " bpm at " << c.sampleRate << " Hz";
        // NaN never equals itself, so a NaN tempo is checked with isnan; otherwise the tempo is
        // passed through as given.
        EXPECT_TRUE(std::isnan(c.tempo) ? std::isnan(info.tempo) : info.tempo == c.tempo);
    }
}

// At 120 bpm and 48000 Hz a beat is 24000 frames, and the grid has 1920 divisions per beat.
TEST(HostingTransport, GridRoundsEachBlockStartToTheNearestDivision) {
    Transport transport{120.0, 0.0, true, 48000.0};
    transport.positionGrid = 1920;
    const struct {
        std::int64_t frame;
        double beat;
    } kCases[] = {
        {0, 0.0},
        {24000, 1.0},             // on the grid already
        {1, 0.0},                 // 1/24000 beat: below half a division
        {7, 1.0 / 1920},          // 7/24000 beat is 0.56 division: up to the next
        {330001, 13.75},          // 1/24000 beat past a division: back onto it
        {457920, 36634.0 / 1920}, // 19.08 beats is 36633.6 divisions: up
        {457910, 36633.0 / 1920}, // 36632.8 divisions: up
        {-4000, -320.0 / 1920},   // below 0 as well: -1/6 beat is -320 divisions
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(timeInfoAt(transport, c.frame).ppqPos, c.beat) << "frame " << c.frame;
    }
}

// The jitter bound is in frames: 6 frames is 6/22050 beat at 120 bpm and 44100 Hz.
TEST(HostingTransport, JitterMovesPositionsBothWaysWithinItsBoundAndRepeats) {
    Transport transport{120.0, 2.0, true, 44100.0};
    transport.positionJitter = 6.0;
    const double beatsPerFrame = 120.0 / (60.0 * 44100.0);
    int earlier = 0;
    int later = 0;
    for (std::int64_t frame = 0; frame < 512 * 200; frame += 512) {
        // beatAt serves as the unjittered reference, so the difference is the jitter alone.
        const double offset = (timeInfoAt(transport, frame).ppqPos - beatAt(transport, frame));
        // The small relative slack absorbs rounding in the subtraction.
        EXPECT_LE(std::fabs(offset), 6.0 * beatsPerFrame * (1 + 1e-9)) << "frame " << frame;
        // Over 200 blocks, more than 20 offsets must fall beyond half the bound on each side, so
        // the jitter spreads in both directions.
        earlier += offset < -3.0 * beatsPerFrame;
        later += offset > 3.0 * beatsPerFrame;
        // The same frame must give the same position on every call.
        EXPECT_EQ(timeInfoAt(transport, frame).ppqPos, timeInfoAt(transport, frame).ppqPos);
    }
    EXPECT_GT(earlier, 20);
    EXPECT_GT(later, 20);
    Transport other = transport;
    other.jitterSeed = 2;
    // A different seed must change the offset at the same frame.
    EXPECT_NE(timeInfoAt(transport, 512).ppqPos, timeInfoAt(other, 512).ppqPos);
    // An unusable tempo leaves the start beat, unjittered and on the grid.
    transport.tempo = 0.0;
    transport.positionGrid = 960;
    EXPECT_EQ(timeInfoAt(transport, 1024).ppqPos, 2.0);
}

} // namespace
} // namespace hosting
