// The LV2 host library on the built bundle: finding the plug-in, its ports
// and presets, controls, and the song positions each host style sends, as
// atoms the way the plug-in reads them.
#include "core/factory_presets.h"
#include "core/panel_terms.h"
#include "core/parameter_ids.h"
#include "hosting/lv2/lv2_hosting.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <lv2/atom/util.h>
#include <lv2/time/time.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kUri[] = "urn:tarvokin:gate";

// Loads the plug-in from the build's bundle directory. It uses EXPECT, not ASSERT, because gtest's
// ASSERT only works in functions that return void, so each caller asserts non-null itself. On
// failure the error text is printed.
std::unique_ptr<hosting::Lv2Plugin> loadBundle() {
    std::string error;
    auto plugin = hosting::Lv2Plugin::load(TARVOKIN_LV2_BUNDLE_PATH, &error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

TEST(Lv2Hosting, FindsThePluginByBundleAndByUriInTheSearchPath) {
    const auto byBundle = loadBundle();
    ASSERT_NE(byBundle, nullptr);
    EXPECT_EQ(byBundle->uri(), kUri);
    EXPECT_EQ(byBundle->name(), "Tarvokin");
    // filesystem::equivalent compares the directories on disk, so the bundle path matches however
    // it is spelled.
    EXPECT_TRUE(std::filesystem::equivalent(byBundle->bundlePath(), TARVOKIN_LV2_BUNDLE_PATH));

    std::string error;
    // Loading by URI instead searches the given path for a bundle that describes kUri.
    const auto byUri = hosting::Lv2Plugin::load(kUri, &error, TARVOKIN_LV2_SEARCH_PATH);
    ASSERT_NE(byUri, nullptr) << error;
    EXPECT_TRUE(std::filesystem::equivalent(byUri->bundlePath(), TARVOKIN_LV2_BUNDLE_PATH));
    // Equal port counts show that both lookups read the same description.
    EXPECT_EQ(byUri->ports().size(), byBundle->ports().size());

    // LV2_PATH is what a URI is searched in when no path is given.
    ASSERT_EQ(setenv("LV2_PATH", TARVOKIN_LV2_SEARCH_PATH, 1), 0);
    EXPECT_NE(hosting::Lv2Plugin::load(kUri, &error), nullptr) << error;
    // Clearing LV2_PATH again keeps later loads in this process from searching it.
    unsetenv("LV2_PATH");

    // An unknown URI fails, and the error message names the URI that was asked for.
    EXPECT_EQ(hosting::Lv2Plugin::load("urn:tarvokin:none", &error, TARVOKIN_LV2_SEARCH_PATH),
              nullptr);
    EXPECT_NE(error.find("urn:tarvokin:none"), std::string::npos) << error;
    // The process id in the name keeps test runs from sharing the directory. The .lv2 ending makes
    // it look like a bundle by name only.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("empty-" + std::to_string(getpid()) + ".lv2");
    std::filesystem::create_directories(empty);
    EXPECT_EQ(hosting::Lv2Plugin::load(empty.string(), &error), nullptr);
    EXPECT_NE(error.find("not an LV2 bundle"), std::string::npos) << error;
    // remove deletes only an empty directory, which this one still is.
    std::filesystem::remove(empty);
}

TEST(Lv2Hosting, PortsAsTheBundleDescribesThem) {
    const auto plugin = loadBundle();
    ASSERT_NE(plugin, nullptr);
    const auto& ports = plugin->ports();
    // Six fixed ports come first, then one control port per parameter.
    ASSERT_EQ(ports.size(), 6u + kNumParams);
    using hosting::Lv2PortKind;
    // Expected symbol, kind and direction of the fixed ports, in index order.
    const struct {
        const char* symbol;
        Lv2PortKind kind;
        bool input;
    } fixed[] = {{"in_left", Lv2PortKind::audio, true},   {"in_right", Lv2PortKind::audio, true},
                 {"out_left", Lv2PortKind::audio, false}, {"out_right", Lv2PortKind::audio, false},
                 {"position", Lv2PortKind::atom, true},   {"enabled", Lv2PortKind::control, true}};
    for (std::uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ports[i].index, i);
        EXPECT_EQ(ports[i].symbol, fixed[i].symbol);
        EXPECT_EQ(ports[i].kind, fixed[i].kind) << fixed[i].symbol;
        EXPECT_EQ(ports[i].input, fixed[i].input) << fixed[i].symbol;
    }
    // The atom port declares time:Position support and is optional, so a host may leave it
    // unconnected. timePositionPort reports it at index 4.
    EXPECT_TRUE(ports[4].supportsTimePosition);
    EXPECT_TRUE(ports[4].optional);
    EXPECT_EQ(plugin->timePositionPort(), 4u);
    // The enabled port defaults to 1, so the plug-in starts active.
    EXPECT_EQ(ports[5].defaultValue, 1.0f);
    // Every parameter port is an input control whose default lies within its minimum and maximum.
    for (std::uint32_t i = 6; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].kind, Lv2PortKind::control);
        EXPECT_TRUE(ports[i].input);
        EXPECT_LE(ports[i].minimum, ports[i].defaultValue) << ports[i].symbol;
        EXPECT_LE(ports[i].defaultValue, ports[i].maximum) << ports[i].symbol;
    }
    // Parameter ports follow in parameter order from index 6: prob1 is at 6, so note sits at 6 +
    // kParamNote.
    EXPECT_EQ(plugin->port("prob1")->index, 6u);
    EXPECT_EQ(plugin->port("note")->index, 6u + kParamNote);
    EXPECT_EQ(plugin->port("nothing"), nullptr);
}

TEST(Lv2Hosting, ControlsBySymbolOrIndexAndPresetsFromTheBundle) {
    const auto plugin = loadBundle();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    // A new instance at 48 kHz, before any control has been set.
    const auto instance = plugin->instantiate(48000.0, &error);
    ASSERT_NE(instance, nullptr) << error;
    // Every control starts at its default.
    for (const hosting::Lv2Port& port : plugin->ports()) {
        if (port.kind == hosting::Lv2PortKind::control) {
            EXPECT_EQ(instance->control(port.symbol), port.defaultValue) << port.symbol;
        }
    }
    EXPECT_TRUE(instance->setControl("note", 5.0f));
    EXPECT_EQ(instance->control("note"), 5.0f);
    // setControl also takes a port index: 6 + kParamDuration is the duration port, read back here
    // by its symbol.
    EXPECT_TRUE(instance->setControl(6u + kParamDuration, 40.0f));
    EXPECT_EQ(instance->control("duration"), 40.0f);
    // Only control inputs can be set. An audio port by symbol, the atom port by index, an index
    // past the last port and an unknown symbol all return false.
    EXPECT_FALSE(instance->setControl("in_left", 1.0f));
    EXPECT_FALSE(instance->setControl(4u, 1.0f));
    EXPECT_FALSE(instance->setControl(1000u, 1.0f));
    EXPECT_FALSE(instance->setControl("nothing", 1.0f));
    // Reading an unknown symbol gives an empty optional rather than a value.
    EXPECT_FALSE(instance->control("nothing").has_value());

    // The bundle lists exactly as many presets as there are factory presets, each checked below by
    // URI and label.
    const std::vector<hosting::Lv2Preset> presets = plugin->presets();
    ASSERT_EQ(presets.size(), factoryPresets().size());
    for (const FactoryPreset& preset : factoryPresets()) {
        const std::string uri = std::string("urn:tarvokin:gate:preset:") + preset.symbol;
        const auto listed = std::find_if(presets.begin(), presets.end(),
                                         [&](const hosting::Lv2Preset& p) { return p.uri == uri; });
        ASSERT_NE(listed, presets.end()) << uri;
        EXPECT_EQ(listed->label, preset.name);
        // Presets are applied one after another to the same instance, so each check sees only the
        // values that preset sets.
        ASSERT_TRUE(instance->applyPreset(uri, &error)) << error;
        for (int index = 0; index < kNumParams; ++index) {
            const std::string symbol = plugin->ports()[6 + index].symbol;
            // The port holds floats, so the factory value is compared after rounding to float.
            EXPECT_EQ(instance->control(symbol), static_cast<float>(presetValue(preset, index)))
                << preset.symbol << " " << symbol;
        }
    }
    // A preset URI the bundle does not list is refused.
    EXPECT_FALSE(instance->applyPreset("urn:tarvokin:gate:preset:none", &error));
}

// What a time:Position event holds, key by key, with each value's atom type.
struct ReadEvent {
    // The event's frame offset within its block, as the sequence stores it.
    std::int64_t frame;
    // Each value by its unmapped key URI, widened to double.
    std::map<std::string, double> values;
    // Each key's atom type URI, so tests can tell Float from Double, Long or Int.
    std::map<std::string, std::string> types;
};

// Walks the sequence left in the buffer and decodes each event as a time:Position object. A value
// of any other atom type is recorded as 0 together with its type.
std::vector<ReadEvent> readSequence(hosting::UridMap& map, hosting::AtomBuffer& buffer) {
    std::vector<ReadEvent> events;
    const auto* sequence = static_cast<const LV2_Atom_Sequence*>(buffer.data());
    EXPECT_EQ(sequence->atom.type, map.map(LV2_ATOM__Sequence));
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        EXPECT_EQ(object->atom.type, map.map(LV2_ATOM__Object));
        EXPECT_EQ(object->body.otype, map.map(LV2_TIME__Position));
        ReadEvent read{event->time.frames, {}, {}};
        LV2_ATOM_OBJECT_FOREACH(object, property) {
            const std::string key = map.unmap(property->key);
            const std::string type = map.unmap(property->value.type);
            // The value's body starts right after its LV2_Atom header, so one past the header
            // pointer skips the size and type.
            const void* body = &property->value + 1;
            double value = 0.0;
            if (type == LV2_ATOM__Float) {
                value = *static_cast<const float*>(body);
            } else if (type == LV2_ATOM__Double) {
                value = *static_cast<const double*>(body);
            } else if (type == LV2_ATOM__Long) {
                value = static_cast<double>(*static_cast<const std::int64_t*>(body));
            } else if (type == LV2_ATOM__Int) {
                value = *static_cast<const std::int32_t*>(body);
            }
            read.values[key] = value;
            read.types[key] = type;
        }
        events.push_back(read);
    }
    return events;
}

// 3000 frames from 0, a jump to beat 10 for 2000, a stop of 1000, on again
// for 1000, then 7/8 at 90 quarter notes per minute from bar 3.
hosting::Song smallSong() {
    hosting::Song song;
    song.sampleRate = 44100.0;
    // Each section gives its length in frames, its speed, an optional quarter it jumps to, and its
    // tempo in quarters per minute. Together they make 8500 frames.
    song.sections = {{3000, 1.0, std::nullopt, 120.0},
                     {2000, 1.0, 10.0, 120.0},
                     {1000, 0.0, std::nullopt, 120.0},
                     {1000, 1.0, std::nullopt, 120.0},
                     {1500, 1.0, 12.0, 90.0}};
    // Meters give the quarter where they start, then beats per bar and beat unit. Bars count from
    // 0, so quarter 12 starts bar 3.
    song.meters = {{0.0, 4.0, 4.0}, {12.0, 7.0, 8.0}};
    return song;
}

// The song frames at which a style sends, block by block of 512, and the
// events as the plug-in's port holds them.
struct Sent {
    // Absolute song frame of each sent event: the block start plus the event's offset.
    std::vector<std::int64_t> songFrames;
    std::vector<ReadEvent> events;
};

// Plays the song through the style's sender 512 frames at a time. Each block's messages are
// written into one atom buffer and read back, checking their count, their offsets and that
// time:frame equals the song frame.
Sent sendSong(const hosting::Song& song, const hosting::HostStyle& style) {
    hosting::UridMap map;
    hosting::PositionWriter writer(map);
    hosting::AtomBuffer buffer;
    buffer.words.resize(512);
    const hosting::SongTimeline timeline(song);
    hosting::PositionSender sender(timeline, style);
    Sent sent;
    std::vector<hosting::PositionMessage> messages;
    // The last block is still requested at full size, so with 8500 frames it runs from 8192 to
    // 8704.
    for (std::int64_t start = 0; start < timeline.length(); start += 512) {
        sender.eventsFor(start, 512, messages);
        EXPECT_EQ(writer.write(messages, buffer), messages.size());
        const std::vector<ReadEvent> read = readSequence(map, buffer);
        EXPECT_EQ(read.size(), messages.size());
        // Bounded by both sizes so that a count mismatch, already reported above, cannot index
        // past either vector.
        for (std::size_t i = 0; i < read.size() && i < messages.size(); ++i) {
            EXPECT_EQ(read[i].frame, messages[i].frame);
            EXPECT_EQ(read[i].values.at(LV2_TIME__frame),
                      static_cast<double>(start + read[i].frame));
            sent.songFrames.push_back(start + read[i].frame);
            sent.events.push_back(read[i]);
        }
    }
    return sent;
}

// Merges the extra frames with every block start below length, sorted and without duplicates. With
// the changes and 8500 this gives 0, 512 … 2560, 3000, 3072 and so on.
std::vector<std::int64_t> blockStartsAnd(std::vector<std::int64_t> extra, std::int64_t length) {
    for (std::int64_t start = 0; start < length; start += 512) {
        extra.push_back(start);
    }
    std::sort(extra.begin(), extra.end());
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    return extra;
}

TEST(Lv2Hosting, EachHostStyleSendsWhereThatHostDoes) {
    const hosting::Song song = smallSong();
    const std::int64_t length = 8500;
    // The song's changes: the jump, the stop, playing on, the jump into 7/8
    // with its new tempo.
    const std::vector<std::int64_t> changes = {3000, 5000, 6000, 7000};

    // The default style sends at every block start and at each change inside a block.
    hosting::HostStyle every;
    EXPECT_EQ(sendSong(song, every).songFrames, blockStartsAnd(changes, length));

    hosting::HostStyle sparse;
    // atChanges sends only at the start and at the four changes. ardourStyle sends the same frames
    // for this song.
    sparse.when = hosting::SendWhen::atChanges;
    std::vector<std::int64_t> startAndChanges = {0};
    startAndChanges.insert(startAndChanges.end(), changes.begin(), changes.end());
    EXPECT_EQ(sendSong(song, sparse).songFrames, startAndChanges);
    EXPECT_EQ(sendSong(song, hosting::ardourStyle()).songFrames, startAndChanges);

    // Mid-block updates add a send at start + 256 of each block, except while stopped. So 4864 is
    // sent, but 5376 and 5888 fall in the stop from 5000 to 5999 and are not.
    sparse.midBlockUpdates = true;
    std::vector<std::int64_t> withMiddles = startAndChanges;
    for (std::int64_t start = 0; start < length; start += 512) {
        const bool stopped = start + 256 >= 5000 && start + 256 < 6000;
        if (!stopped) {
            withMiddles.push_back(start + 256);
        }
    }
    std::sort(withMiddles.begin(), withMiddles.end());
    EXPECT_EQ(sendSong(song, sparse).songFrames, withMiddles);

    // jalv on a transport that moves at cycle starts: only at the starts of
    // the cycles where something changed.
    const hosting::Song onCycles = hosting::songOnCycles(song, {512});
    EXPECT_EQ(sendSong(onCycles, hosting::jalvStyle()).songFrames,
              (std::vector<std::int64_t>{0, 3072, 5120, 6144, 7168}));
}

TEST(Lv2Hosting, WhatEachStyleSendsAndInWhichTypes) {
    const hosting::Song song = smallSong();
    // Exact doubles: the jump lands on bar 2 beat 2; 7/8 from bar 3 counts
    // eighths at 180 a minute.
    const Sent every = sendSong(song, hosting::HostStyle{});
    // Blocks 0 to 5 give events at 0 to 2560, so the jump is event 6, 3000 − 2560 = 440 frames
    // into its block. Quarter 10 in 4/4 is bar 2, beat 2.
    const ReadEvent& jump = every.events[6]; // blocks 0..5 start, then the jump at 3000
    EXPECT_EQ(jump.frame, 3000 - 5 * 512);
    EXPECT_EQ(jump.values.at(LV2_TIME__bar), 2.0);
    EXPECT_EQ(jump.values.at(LV2_TIME__barBeat), 2.0);
    // The default style sends barBeat as Double, bar as Long and beatUnit as Int.
    EXPECT_EQ(jump.types.at(LV2_TIME__barBeat), LV2_ATOM__Double);
    EXPECT_EQ(jump.types.at(LV2_TIME__bar), LV2_ATOM__Long);
    EXPECT_EQ(jump.types.at(LV2_TIME__beatUnit), LV2_ATOM__Int);
    // Frame 7000 starts the 7/8 section at quarter 12, which is bar 3. At 90 quarters a minute,
    // eighths come at 180 a minute.
    const auto seven =
        std::find_if(every.events.begin(), every.events.end(),
                     [](const ReadEvent& e) { return e.values.at(LV2_TIME__frame) == 7000.0; });
    ASSERT_NE(seven, every.events.end());
    EXPECT_EQ(seven->values.at(LV2_TIME__bar), 3.0);
    EXPECT_EQ(seven->values.at(LV2_TIME__barBeat), 0.0);
    EXPECT_EQ(seven->values.at(LV2_TIME__beatsPerBar), 7.0);
    EXPECT_EQ(seven->values.at(LV2_TIME__beatUnit), 8.0);
    EXPECT_EQ(seven->values.at(LV2_TIME__beatsPerMinute), 180.0);

    // Changed keys alone: the stop says speed 0 and nothing else; the jump
    // still says everything.
    hosting::HostStyle sparse;
    sparse.when = hosting::SendWhen::atChanges;
    sparse.changedKeysOnly = true;
    const Sent keys = sendSong(song, sparse);
    // Five events: the start, the jump, the stop at 5000 (index 2), playing on, and the 7/8 jump.
    ASSERT_EQ(keys.events.size(), 5u);
    EXPECT_EQ(keys.events[2].values.size(), 2u); // time:frame and time:speed
    EXPECT_EQ(keys.events[2].values.at(LV2_TIME__speed), 0.0);
    EXPECT_EQ(keys.events[3].values.at(LV2_TIME__speed), 1.0);
    EXPECT_EQ(keys.events[1].values.count(LV2_TIME__barBeat), 1u);

    // Ardour: floats, and every position the float nearest a 1/1920 beat.
    const Sent ardour = sendSong(song, hosting::ardourStyle());
    for (const ReadEvent& event : ardour.events) {
        EXPECT_EQ(event.types.at(LV2_TIME__barBeat), LV2_ATOM__Float);
        EXPECT_EQ(event.types.at(LV2_TIME__beatsPerMinute), LV2_ATOM__Float);
        EXPECT_EQ(event.types.at(LV2_TIME__speed), LV2_ATOM__Float);
        const double beat = event.values.at(LV2_TIME__barBeat);
        // Rounds to the nearest 1/1920 beat. The reported float must equal that tick's value
        // rounded to float.
        const double ticks = std::nearbyint(beat * 1920);
        EXPECT_EQ(beat, static_cast<float>(ticks / 1920)) << beat;
    }
    // The stop at frame 5000 lies off the grid: 10 + 2000 frames is beat
    // 10.0907..., which Ardour reports as 10 + 174/1920.
    EXPECT_EQ(ardour.events[2].values.at(LV2_TIME__barBeat),
              static_cast<float>(2.0 + 174.0 / 1920.0));
}

TEST(Lv2Hosting, ArdourSendsWhileItsOwnPredictionIsOffByAHundredthOfABeat) {
    hosting::Song song;
    // One second at 120 quarters a minute rolling from quarter 0. Without jitter Ardour sends
    // once, at frame 0.
    song.sections = {{44100, 1.0, std::nullopt, 120.0}};
    hosting::HostStyle ardour = hosting::ardourStyle();
    EXPECT_EQ(sendSong(song, ardour).songFrames, std::vector<std::int64_t>{0});
    // Jitter of up to 2000 frames (0.09 beat) puts each report off the song:
    // Ardour sends again at every block start while its last report lies
    // 1/100 beat or more from where the song is, and stops after the first
    // that lies closer.
    ardour.report.jitterFrames = 2000.0;
    // Builds the expected frames from the same report settings. Each block start is sent, and the
    // list ends after the first report within 0.01 quarter of the exact position.
    const hosting::SongTimeline timeline(song);
    std::vector<std::int64_t> expected;
    for (std::int64_t start = 0; start < 44100; start += 512) {
        expected.push_back(start);
        const double exact = timeline.at(start).quarter;
        const double reported =
            hosting::reportedPosition(exact, start, 120.0, 44100.0, ardour.report);
        if (std::fabs(reported - exact) < 0.01) {
            break;
        }
    }
    EXPECT_GT(expected.size(), 3u); // the jitter shows
    EXPECT_EQ(sendSong(song, ardour).songFrames, expected);
}

TEST(Lv2Hosting, SongPositionsExactToOneRoundingAndBarsThroughTheMeterMap) {
    const hosting::SongTimeline timeline(smallSong());
    // 2205 frames at 44.1 kHz and 120 bpm is 2205 / 22050 = 0.1 quarter, expected exactly.
    EXPECT_EQ(timeline.at(22050 / 10).quarter, 0.1);
    EXPECT_EQ(timeline.at(3000).quarter, 10.0);
    // Frame 5500 lies inside the stop from 5000, so the position holds and the transport is not
    // rolling.
    EXPECT_EQ(timeline.at(5500).quarter, timeline.at(5000).quarter); // stopped
    EXPECT_FALSE(timeline.at(5500).rolling());
    EXPECT_EQ(timeline.at(7000).quarter, 12.0);
    // The tempo is 90 quarters a minute, but in 7/8 beats per minute count eighths, hence 180.
    EXPECT_EQ(timeline.at(7000).beatsPerMinute(), 180.0);
    // Quarter 15.5 is 3.5 quarters, or 7 eighths, past bar 3's start at quarter 12. That is one
    // full 7/8 bar, so it lands on bar 4, beat 0.
    const hosting::BarPosition bars = timeline.barsOf(15.5); // 7 eighths into 7/8
    EXPECT_EQ(bars.bar, 4.0);
    EXPECT_EQ(bars.barBeat, 0.0);
    // Before quarter 0 the first meter runs backward: quarter −1 is the last beat, beat 3, of bar
    // −1.
    EXPECT_EQ(timeline.barsOf(-1.0).bar, -1.0); // a count-in before the song
    EXPECT_EQ(timeline.barsOf(-1.0).barBeat, 3.0);

    // A song crossing into 7/8 while it plays: the bar line is a change.
    hosting::Song crossing;
    crossing.sections = {{44100, 1.0, std::nullopt, 120.0}};
    crossing.meters = {{0.0, 4.0, 4.0}, {1.0, 7.0, 8.0}};
    std::vector<hosting::SongChange> changes;
    hosting::SongTimeline(crossing).changesIn(0, 44100, changes);
    ASSERT_EQ(changes.size(), 1u);
    // At 120 quarters a minute, quarter 1 falls at 22050 frames. Switching the beat unit to
    // eighths also doubles the reported beats per minute, so the one change marks both meter and
    // tempo.
    EXPECT_EQ(changes[0].frame, 22050);
    EXPECT_TRUE(changes[0].meterChanges);
    EXPECT_TRUE(changes[0].tempoChanges);
}

TEST(Lv2Hosting, OnCyclesEveryChangeMovesToTheNearestCycleStart) {
    // Cycles of 300 and 17 frames in turn start at 0, 300, 317, 617, 634, ...
    const hosting::Song moved = hosting::songOnCycles(smallSong(), {300, 17});
    std::vector<std::int64_t> starts;
    std::int64_t at = 0;
    for (const hosting::SongSection& section : moved.sections) {
        starts.push_back(at);
        at += section.frames;
    }
    // The jump at 3000 lies between the cycle starts 2853 and 3153: it moves
    // to 2853, 147 away rather than 153.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 2853, 5055, 6006, 6974}));
    EXPECT_EQ(at, 8542);
    ASSERT_EQ(moved.sections.size(), 5u);
    // Moving a boundary keeps its section's start quarter, so the jump still lands on quarter 10.
    EXPECT_EQ(moved.sections[1].startQuarter, 10.0);
}

} // namespace
