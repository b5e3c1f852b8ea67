// Runs songs through the LV2 plug-in (loaded through lilv, its position sent
// as a host sends it) and through the VST 2.4 module (its time answered
// block by block), for the tables that compare the two formats.
#pragma once

#include "core/parameter_ids.h"
#include "hosting/lv2/lv2_hosting.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A song and the block sizes its host processes it in, cycled.
struct TableSong {
    std::string name;
    hosting::Song song;
    std::vector<std::uint32_t> blocks;
    // The meter changes while the song plays: LV2's position counts the bars
    // of the new meter from there, VST's ppqPos quarter notes from the start.
    bool meterChanges = false;
    bool varispeed = false; // which a JACK transport (jalv's) cannot play
};

// A host's way of sending positions. onCycles: the song as a transport that
// changes only at cycle starts plays it (jalv's JACK).
struct TableStyle {
    std::string name;
    hosting::HostStyle style;
    bool onCycles = false;
    // Every position is rounded or jittered as some hosts do: the plug-in
    // hears a song other than the exact one.
    bool distortsPositions = false;
};

// Every parameter in panel terms, as the LV2 ports carry them.
struct TableSetting {
    std::string name;
    std::array<double, kNumParams> panel;
};

std::vector<TableSong> tableSongs();
std::vector<TableStyle> tableStyles();
TableSetting defaultSetting();

// The song a style plays: the table's, or moved to its host's cycles.
hosting::Song songFor(const TableSong& song, const TableStyle& style);

// One stretch of a block processed with one time: where it starts among the
// song's frames, its length, and the time the gate runs it with.
struct Segment {
    std::int64_t first = 0;
    std::uint32_t frames = 0;
    double tempo = 0.0; // quarter notes per minute
    double position = 0.0;
    bool playing = false;
};

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Noise in -1..1 (seeded), or every sample 1.
Stereo noiseInput(std::int64_t frames, std::uint32_t seed);
Stereo onesInput(std::int64_t frames);

struct Lv2Run {
    Stereo out;
    // The segments the plug-in ran, computed here from the events sent.
    std::vector<Segment> segments;
    std::size_t events = 0;
};

// The built LV2 bundle, loaded once per test program.
const hosting::Lv2Plugin& lv2Plugin();

// The song through the LV2 plug-in in the style's blocks and events, on a
// thread of its own (so its draws start at the beginning).
Lv2Run runLv2(const TableSong& song, const TableStyle& style, const TableSetting& setting,
              const Stereo& input);

// The VST 2.4 module, on a thread of its own, fed the given segments as
// blocks, each with its time answered as that segment's doubles.
Stereo runVst(double sampleRate, const std::vector<Segment>& segments, const TableSetting& setting,
              const Stereo& input);

// The blocks a VST 2.4 host sends for the song: its cycles split where the
// song changes, each with its exact position and tempo.
std::vector<Segment> exactVstSegments(const hosting::Song& song,
                                      const std::vector<std::uint32_t>& blocks);

// Bit-for-bit equality, naming the first differing sample.
::testing::AssertionResult sameSamples(const Stereo& actual, const Stereo& expected);
