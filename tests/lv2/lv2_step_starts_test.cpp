// Where and how often steps start in the LV2 plug-in, against the VST 2.4
// module on the exact positions a VST host sends for the same song: its
// cycles split where the song changes, each block at its exact ppqPos.
//
// How a start is seen: the input is all ones, declick off, mix 100%, every
// step 50% long. A step that opens rises from 0 to 1 on the sample it
// starts on (the step before closed at its middle), so the rising edges are
// the starts of the steps that opened, sample-exact. With every chance at
// 100% every start opens: the edges are all the starts. With every chance
// at 50% each start draws and only the drawn ones open: a start missed or
// made twice shifts every later draw, and the edges from there on differ.
// So equal edges in both settings mean every step started once, on the
// same sample, with the same draw.
#include "tests/lv2/lv2_vst_harness.h"

#include <cmath>
#include <cstdio>

namespace {

std::vector<std::int64_t> risingEdges(const std::vector<float>& out) {
    std::vector<std::int64_t> edges;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != 0.0f && (i == 0 || out[i - 1] == 0.0f)) {
            edges.push_back(static_cast<std::int64_t>(i));
        }
    }
    return edges;
}

TableSetting startsSetting(double chance, int note) {
    TableSetting setting = defaultSetting();
    setting.name = "chance " + std::to_string(static_cast<int>(chance)) + "%, note entry " +
                   std::to_string(note);
    for (int step = 0; step < 16; ++step) {
        setting.panel[kParamProbability + step] = chance;
    }
    setting.panel[kParamStep] = 16;
    setting.panel[kParamNote] = note;
    setting.panel[kParamDeclick] = 0;
    setting.panel[kParamDuration] = 50;
    setting.panel[kParamGateOff] = 100; // the mix: closed is silent
    setting.panel[kParamOutput] = 100;
    return setting;
}

// How far, in samples, the positions the plug-in ran lie from the song's:
// the host's rounding of what it sent (Ardour's grid, floats) and the
// rounding of running on. A step start may move by that much, rounded up.
double samplesOffTheSong(const hosting::Song& song, const std::vector<Segment>& segments) {
    const hosting::SongTimeline timeline(song);
    double furthest = 0.0;
    for (const Segment& segment : segments) {
        if (segment.playing) {
            const double beats = std::fabs(segment.position - timeline.at(segment.first).quarter);
            furthest = std::max(furthest, beats * 60.0 * song.sampleRate / segment.tempo);
        }
    }
    return furthest;
}

// Songs whose LV2 positions are the VST host's, by every host style that
// sends the song as it is. Left out: a meter change (from there LV2 counts
// bars of the new meter, VST quarter notes from the start, so the step grid
// differs by design), varispeed for jalv (a JACK transport has none), and
// hosts that jitter or round every position (table one shows they match a
// VST host doing the same).
bool comparable(const TableSong& song, const TableStyle& style) {
    return !song.meterChanges && !(song.varispeed && style.onCycles) && !style.distortsPositions;
}

TEST(Lv2StepStarts, EveryStepStartsWhereAndAsOftenAsOnExactVstPositions) {
    const TableSetting settings[] = {startsSetting(100, 2), startsSetting(100, 5),
                                     startsSetting(50, 2), startsSetting(50, 5)};
    std::printf("%-32s %-26s %9s  %s\n", "song", "host style", "allowed",
                "starts / largest move in samples (1/16, 1/8T at 100%; 1/16, 1/8T at 50%)");
    int rows = 0;
    for (const TableSong& song : tableSongs()) {
        for (const TableStyle& style : tableStyles()) {
            if (!comparable(song, style)) {
                continue;
            }
            SCOPED_TRACE(song.name + ", " + style.name);
            const hosting::Song played = songFor(song, style);
            const std::vector<Segment> exact = exactVstSegments(played, song.blocks);
            const Stereo input = onesInput(hosting::SongTimeline(played).length());
            std::string row;
            double allowed = 0.0;
            for (const TableSetting& setting : settings) {
                SCOPED_TRACE(setting.name);
                const Lv2Run lv2 = runLv2(song, style, setting, input);
                allowed = std::ceil(samplesOffTheSong(played, lv2.segments));
                const std::vector<std::int64_t> lv2Starts = risingEdges(lv2.out.left);
                const std::vector<std::int64_t> vstStarts =
                    risingEdges(runVst(played.sampleRate, exact, setting, input).left);
                ASSERT_EQ(lv2Starts.size(), vstStarts.size());
                ASSERT_GT(lv2Starts.size(), 4u);
                std::int64_t moved = 0;
                for (std::size_t i = 0; i < lv2Starts.size(); ++i) {
                    moved = std::max(moved, std::abs(lv2Starts[i] - vstStarts[i]));
                    EXPECT_LE(std::abs(lv2Starts[i] - vstStarts[i]), allowed)
                        << "start " << i << " at sample " << vstStarts[i];
                }
                char cell[32];
                std::snprintf(cell, sizeof cell, " %4zu/%lld", lv2Starts.size(),
                              static_cast<long long>(moved));
                row += cell;
            }
            ++rows;
            std::printf("%-32s %-26s %9.0f %s\n", song.name.c_str(), style.name.c_str(), allowed,
                        row.c_str());
        }
    }
    EXPECT_EQ(rows, 9 * 6 - 1);
}

} // namespace
