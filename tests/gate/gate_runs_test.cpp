// The gate processes a block in runs (positions in closed form, step tests
// only near a start or a close, whole runs at one gain); its output must be
// the per-sample loop's, bit for bit, step-start rule included. Randomised
// songs against the reference model over what moves those runs: positions
// anywhere in hours of song and up to 2^32 beats, across power-of-two
// boundaries of the position, the hosting transport's positions rounded to a
// grid and jittered, tempo changes, relocations and stops, every note value,
// declick on and off, levels of 0, 1, powers of two and others (ramps that
// start, end and cross there), legato, blocks of 1 to 8192
// frames, in place and not, and input that the output guard must clean.
#include "hosting/vst2/transport.h"
#include "tests/gate/gate_harness.h"
#include "tests/gate/song_random.h"

#include <cmath>

namespace {

// Sanitized builds run the same songs, fewer of them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSongs = 60;
#else
constexpr int kSongs = 600;
#endif

class RunSongGenerator : SongRandom {
public:
    explicit RunSongGenerator(std::uint32_t seed) : SongRandom(seed) {}

    GateScenario song() {
        GateScenario scenario;
        scenario.signalSeed = next();
        scenario.signal = chance(0.3) ? GateSignal::awkward : GateSignal::noise;
        for (int index = 0; index < kGateParams; ++index) {
            scenario.values[index] = parameterValue(index);
        }
        scenario.sampleRate = pick({22050, 44100, 48000, 88200, 96000, 192000});
        // The host's transport: exact positions, or rounded to a grid of
        // 1/960 to 1/3840 beat, half of those also jittered.
        hosting::Transport transport;
        transport.sampleRate = scenario.sampleRate;
        transport.tempo = tempoValue();
        transport.startBeat = startBeat(transport.tempo, scenario.sampleRate);
        transport.positionGrid = chance(0.4) ? pick({960, 1920, 3840}) : 0;
        transport.positionJitter =
            transport.positionGrid != 0 && chance(0.5) ? between(0.0, 3.0) : 0.0;
        transport.jitterSeed = next();
        std::int64_t frame = 0; // since the transport's start beat
        const int blocks = integer(1, 10);
        const int usualSize = blockSize();
        for (int b = 0; b < blocks; ++b) {
            if (chance(0.1)) { // a tempo change: the song plays on from here
                transport.startBeat = hosting::beatAt(transport, frame);
                transport.tempo = tempoValue();
                frame = 0;
            }
            if (chance(0.06)) { // a relocation or a loop
                transport.startBeat = startBeat(transport.tempo, scenario.sampleRate);
                frame = 0;
            }
            GateBlock block;
            block.frames = chance(0.7) ? usualSize : blockSize();
            block.tempo = transport.tempo;
            block.ppqPos = hosting::timeInfoAt(transport, frame).ppqPos;
            block.playing = !chance(0.05);
            block.inPlace = chance(0.5);
            if (chance(0.1)) {
                const int index = integer(0, kGateParams - 1);
                block.parameters.emplace_back(index, parameterValue(index));
            }
            scenario.blocks.push_back(block);
            frame += block.frames;
        }
        return scenario;
    }

private:
    double tempoValue() {
        return chance(0.2) ? pick({60, 90, 120, 140, 174}) : between(20.0, 300.0);
    }

    int blockSize() {
        if (chance(0.2)) {
            return integer(1, 16);
        }
        return chance(0.5) ? pick({32, 64, 128, 256, 512, 1024, 2048, 4096, 8192})
                           : integer(1, 8192);
    }

    // Where a song or a relocation starts: anywhere in three hours, far out
    // up to 2^32 beats, just before a power of two (where the spacing of
    // doubles changes), or near the start.
    double startBeat(double tempo, int sampleRate) {
        const double advance = tempo / (60.0 * sampleRate);
        switch (integer(0, 3)) {
        case 0:
            return between(0.0, 3.0 * 3600.0 * tempo / 60.0);
        case 1:
            return between(0.0, 4294967296.0 - 1.0);
        case 2:
            return std::ldexp(1.0, integer(-4, 31)) - integer(0, 9000) * advance;
        default:
            return between(0.0, 8.0);
        }
    }

    // Host values within 0..1, with 0 and 1 often and powers of two, where
    // ramps start, end and pass changes in the spacing of the gain, now and
    // then.
    float parameterValue(int index) {
        if (index == 32) {
            return stepCountValue(integer(1, 16));
        }
        if (index == 33) {
            return noteValue(integer(0, 7));
        }
        if ((index >= 16 && index <= 31) || index == 34) {
            return chance(0.5) ? 1.0f : 0.0f; // legato and declick switches
        }
        if (chance(0.5)) {
            return chance(0.5) ? 1.0f : 0.0f;
        }
        if (chance(0.2)) {
            return static_cast<float>(std::ldexp(1.0, -integer(1, 4)));
        }
        return static_cast<float>(between(0.0, 1.0));
    }
};

TEST(GateRuns, RandomSongsMatchThePerSampleModelBitForBit) {
    RunSongGenerator generator(20261212);
    for (int song = 0; song < kSongs; ++song) {
        const GateScenario scenario = generator.song();
        const GateOutput plugin = renderPlugin(scenario);
        ASSERT_TRUE(sameSamples(plugin, renderModel(scenario))) << "song " << song;
        ASSERT_TRUE(allClean(plugin.left)) << "song " << song;
        ASSERT_TRUE(allClean(plugin.right)) << "song " << song;
    }
}

// Steady playback through a power of two of the position, where every sum
// of the serial position changes its rounding, for each note value: long
// blocks cross it in the middle.
TEST(GateRuns, PlaybackAcrossPowersOfTwoOfThePosition) {
    for (int note = 0; note < 8; ++note) {
        for (int power : {0, 3, 10, 17, 24, 31}) {
            GateScenario scenario;
            scenario.values = defaultProgramValues();
            scenario.values[33] = noteValue(note);
            scenario.values[35] = 0.5f;
            scenario.values[36] = 0.7f;
            scenario.values[37] = 0.9f;
            const double start = std::ldexp(1.0, power) - 3000.0 * 120.0 / (60.0 * 44100.0);
            scenario.blocks = steadyBlocks({1000, 4096, 777, 8192}, 120.0, 44100, start);
            SCOPED_TRACE(::testing::Message() << "note " << note << ", 2^" << power);
            EXPECT_TRUE(sameSamples(renderPlugin(scenario), renderModel(scenario)));
        }
    }
}

// A block that continues the previous one, told a position just past a step
// start, starts that step on its first sample although the phase is beyond
// the advance; with duration 0 that sample also lies past the close point,
// and the step must close on the next sample as in the per-sample loop.
TEST(GateRuns, AStepStartedPastItsClosePointClosesOnItsNextSample) {
    for (double skipped : {0.0001, 0.002, 0.007}) {
        GateScenario scenario;
        scenario.values = defaultProgramValues();
        for (int step = 0; step < 16; ++step) {
            scenario.values[step] = 1.0f;      // every step opens
            scenario.values[16 + step] = 0.0f; // none is legato
        }
        scenario.values[35] = 0.0f; // duration 0
        scenario.values[36] = 0.6f;
        GateBlock first;
        first.frames = 5510; // ends just before the step at 0.25 beat
        GateBlock next;
        next.frames = 2000;
        next.ppqPos = 0.25 + skipped;
        scenario.blocks = {first, next};
        SCOPED_TRACE(skipped);
        EXPECT_TRUE(sameSamples(renderPlugin(scenario), renderModel(scenario)));
    }
}

} // namespace
