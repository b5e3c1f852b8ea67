// The LV2 plug-in against the VST 2.4 module, bit for bit: for every song,
// host style and setting of the table, the LV2 plug-in runs through lilv
// with the song's position sent as that host sends it; the segments it ran
// (split at the events' frames, each at the position the LV2 rules give,
// computed here from the events sent) then go to the VST 2.4 module as
// blocks whose time answers exactly those doubles, with the same parameter
// settings. Both write the same samples.
#include "tests/lv2/lv2_vst_harness.h"

#include <cmath>
#include <cstdio>

namespace {

std::vector<TableSetting> identitySettings() {
    const TableSetting base = defaultSetting();
    TableSetting legato = base;
    legato.name = "legato";
    const double chances[] = {100, 70, 100, 40, 100, 85, 100, 55};
    for (int step = 0; step < 16; ++step) {
        legato.panel[kParamProbability + step] = chances[step % 8];
    }
    for (int step : {2, 3, 8}) {
        legato.panel[kParamLegato + step] = 1.0;
    }
    legato.panel[kParamStep] = 12;
    legato.panel[kParamNote] = 2; // 1/16
    legato.panel[kParamDuration] = 35;

    TableSetting triplets = base;
    triplets.name = "triplets";
    for (int step = 0; step < 16; ++step) {
        triplets.panel[kParamProbability + step] = step % 2 == 0 ? 100 : 60;
    }
    triplets.panel[kParamStep] = 12;
    triplets.panel[kParamNote] = 5; // 1/8T
    triplets.panel[kParamDuration] = 60;
    triplets.panel[kParamGateOff] = 80; // the mix
    triplets.panel[kParamOutput] = 90;

    TableSetting declickOff = base;
    declickOff.name = "declick off";
    for (int step = 0; step < 16; ++step) {
        declickOff.panel[kParamProbability + step] = 50;
    }
    declickOff.panel[kParamStep] = 16;
    declickOff.panel[kParamNote] = 3; // 1/32
    declickOff.panel[kParamDeclick] = 0;
    declickOff.panel[kParamDuration] = 50;
    return {base, legato, triplets, declickOff};
}

// How far the plug-in's own positions lie from the song's, in beats, over
// the playing segments: what running on between events adds up to.
double furthestFromTheSong(const hosting::Song& song, const std::vector<Segment>& segments) {
    const hosting::SongTimeline timeline(song);
    double furthest = 0.0;
    for (const Segment& segment : segments) {
        if (segment.playing) {
            furthest = std::max(furthest,
                                std::fabs(segment.position - timeline.at(segment.first).quarter));
        }
    }
    return furthest;
}

TEST(Lv2AgainstVst, EverySegmentWritesTheSameSamplesAsTheVstModule) {
    const std::vector<TableSetting> settings = identitySettings();
    std::printf("%-32s %-34s %7s %8s %10s  %s\n", "song", "host style", "events", "segments",
                "off song", "identical (default, legato, triplets, declick off)");
    int rows = 0;
    int runOn = 0;
    for (const TableSong& song : tableSongs()) {
        for (const TableStyle& style : tableStyles()) {
            SCOPED_TRACE(song.name + ", " + style.name);
            const hosting::Song played = songFor(song, style);
            const Stereo input = noiseInput(hosting::SongTimeline(played).length(), 7);
            std::string results;
            Lv2Run first;
            for (const TableSetting& setting : settings) {
                SCOPED_TRACE(setting.name);
                const Lv2Run lv2 = runLv2(song, style, setting, input);
                const Stereo vst = runVst(played.sampleRate, lv2.segments, setting, input);
                const ::testing::AssertionResult same = sameSamples(lv2.out, vst);
                EXPECT_TRUE(same);
                results += same ? " yes" : " NO";
                if (&setting == &settings.front()) {
                    first = lv2;
                }
            }
            // The segments tile the song.
            std::int64_t next = 0;
            for (const Segment& segment : first.segments) {
                ASSERT_EQ(segment.first, next);
                ASSERT_GT(segment.frames, 0u);
                next += segment.frames;
            }
            EXPECT_EQ(next, static_cast<std::int64_t>(input.left.size()));
            const double off = furthestFromTheSong(played, first.segments);
            runOn += off > 0.0 ? 1 : 0;
            ++rows;
            std::printf("%-32s %-34s %7zu %8zu %10.2e %s\n", song.name.c_str(), style.name.c_str(),
                        first.events, first.segments.size(), off, results.c_str());
        }
    }
    // Not a table of copies: most rows run positions of their own.
    EXPECT_GT(runOn, rows / 2);
}

} // namespace
