/*
 * Runs one song through the built LV2 plug-in and through the VST 2.4 gate module, so tests can
 * compare the two outputs. runLv2 plays the song through a SongPlayer in one host style and cuts
 * each block at every position message. Each cut becomes a Segment whose position and tempo
 * PositionRules works out. exactVstSegments instead cuts blocks where the song timeline changes
 * and reads positions straight from the timeline. runVst feeds a list of segments to the VST
 * module, one processReplacing per segment with matching time info. Each plug-in runs on its own
 * thread, joined before the result is returned.
 */
#include "tests/lv2/lv2_vst_harness.h"

#include "core/panel_terms.h"
#include "hosting/vst2/hosting.h"
#include "tests/gate/gate_harness.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using hosting::SongSection;

// Parameter ports follow in parameter order from this index, so parameter index i is written to
// port 6 + i.
constexpr std::uint32_t kFirstParameterPort = 6;

// The plug-in's song position as the LV2 glue must run it, written here
// from its rules rather than taken from the glue: anchored at each event
// with a barBeat, (bar × beatsPerBar + barBeat) × 4 / beatUnit quarter
// notes; run on between events by frames × speed × tempo / 60 / rate, the
// tempo in quarter notes per minute being beatsPerMinute × 4 / beatUnit; a
// segment starts at anchor + frames × advance. Stopped (speed 0) or before
// any position, a segment runs stopped at the last tempo, 120 before any.
// The tables send only usable values, so the rules for unusable ones are
// not needed here.
class PositionRules {
public:
    explicit PositionRules(double sampleRate) : rate(sampleRate) {}

    void apply(const hosting::PositionMessage& m, std::int64_t songFrame) {
        // The running position is taken before any field changes, so a message without barBeat
        // continues from where the old tempo and speed had brought the song.
        const double running = positionAt(songFrame);
        if (m.speed) {
            // A zero or negative speed is stored as 0, which means stopped; for example, -1
            // becomes 0.
            speed = *m.speed > 0.0 ? *m.speed : 0.0;
        }
        if (m.beatsPerMinute) {
            beatsPerMinute = *m.beatsPerMinute;
        }
        if (m.barBeat) {
            // The meter and bar are taken only together with a barBeat. Without one, a beatUnit in
            // the message is ignored and the tempo stays in quarter notes.
            if (m.beatUnit) {
                beatUnit = *m.beatUnit;
            }
            if (m.beatsPerBar) {
                beatsPerBar = *m.beatsPerBar;
            }
            if (m.bar) {
                bar = static_cast<double>(*m.bar);
            }
            // For example, 6/8 with bar 1 and barBeat 3 gives (1 × 6 + 3) × 4 / 8 = 4.5 quarter
            // notes.
            anchor = (bar * beatsPerBar + *m.barBeat) * 4.0 / beatUnit;
            hasPosition = true;
        } else {
            // Without a position, the anchor moves to the running position at this frame, so later
            // frames run on at the new advance with no jump.
            anchor = running;
        }
        anchorFrame = songFrame;
        // For example, 120 bpm in 4/4 at speed 1 and 48000 Hz gives 120 / 60 / 48000 = 1/24000
        // quarter notes per frame.
        advance = speed * quartersPerMinute() / 60.0 / rate;
    }

    Segment segment(std::int64_t first, std::uint32_t frames) const {
        // A segment plays only after a position has arrived and while speed is above 0. Its tempo
        // includes the speed: 90 at half speed reports 45.
        if (hasPosition && speed > 0.0) {
            return {first, frames, speed * quartersPerMinute(), positionAt(first), true};
        }
        // Stopped segments report position 0 and the tempo without speed, which is 120 until a
        // tempo arrives.
        return {first, frames, quartersPerMinute(), 0.0, false};
    }

private:
    // For example, 180 bpm with a beat unit of 8 gives 90 quarter notes per minute.
    double quartersPerMinute() const { return beatsPerMinute * 4.0 / beatUnit; }
    double positionAt(std::int64_t frame) const {
        return anchor + static_cast<double>(frame - anchorFrame) * advance;
    }

    double rate;
    bool hasPosition = false;
    double anchor = 0.0;
    std::int64_t anchorFrame = 0;
    double advance = 0.0;
    double speed = 1.0;
    // Kept across messages, so a message with a barBeat but no bar uses the last bar sent (0
    // before any).
    double bar = 0.0;
    double beatsPerBar = 4.0;
    double beatUnit = 4.0;
    double beatsPerMinute = 120.0;
};

Stereo silence(std::size_t frames) {
    return {std::vector<float>(frames), std::vector<float>(frames)};
}

// Cycles through the block sizes by index modulo their count, so blocks must not be empty. The
// last block is cut to what is left; with sizes {300, 17} and 100 frames left, a size of 300 gives
// 100.
std::uint32_t nextBlock(const std::vector<std::uint32_t>& blocks, std::size_t& index,
                        std::int64_t left) {
    const std::uint32_t size = blocks[index++ % blocks.size()];
    return static_cast<std::uint32_t>(std::min<std::int64_t>(size, left));
}

} // namespace

// Ten songs, each with a sample rate, its sections and its block sizes. The first trailing flag is
// set only on the song whose meter changes, the second only on the varispeed song; comparable in
// the step-start test reads these flags.
std::vector<TableSong> tableSongs() {
    const std::vector<hosting::MeterChange> sixEight = {{0.0, 6.0, 8.0}};
    const std::vector<hosting::MeterChange> sevenEight = {{0.0, 7.0, 8.0}};
    return {
        {"4/4, steady", {44100.0, {{132300, 1.0, 0.0, 120.0}}, {}}, {512}},
        {"stops, on and from bar 8",
         {48000.0,
          {{60000, 1.0, std::nullopt, 120.0},
           {19000, 0.0, std::nullopt, 120.0},
           {40000, 1.0, std::nullopt, 120.0},
           {15000, 0.0, std::nullopt, 120.0},
           {40000, 1.0, 32.0, 120.0}},
          {}},
         {256}},
        {"relocations, one off every grid",
         {44100.0,
          {{44100, 1.0, 3.0, 120.0},
           {35000, 1.0, 1000.37, 120.0},
           {35000, 1.0, 68.0, 120.0},
           {30000, 1.0, 2.5, 120.0}},
          {}},
         {1024}},
        {"loop 4..6, blocks of odd sizes",
         {44100.0,
          {{55125, 1.0, 3.5, 120.0},
           {44100, 1.0, 4.0, 120.0},
           {44100, 1.0, 4.0, 120.0},
           {44100, 1.0, 4.0, 120.0}},
          {}},
         {300, 17, 1024, 64}},
        {"tempo changes",
         {48000.0,
          {{30000, 1.0, std::nullopt, 120.0},
           {30000, 1.0, std::nullopt, 97.0},
           {30000, 1.0, std::nullopt, 174.0},
           {30000, 1.0, std::nullopt, 140.0},
           {30000, 1.0, std::nullopt, 93.75}},
          {}},
         {512}},
        {"6/8, to bar 5, slower",
         {44100.0,
          {{60000, 1.0, std::nullopt, 90.0},
           {40000, 1.0, 15.0, 90.0},
           {40000, 1.0, std::nullopt, 75.0}},
          sixEight},
         {441}},
        {"7/8, loop from bar 2",
         {48000.0,
          {{48000, 1.0, 7.0, 105.0}, {48000, 1.0, 7.0, 105.0}, {48000, 1.0, 7.0, 105.0}},
          sevenEight},
         {128}},
        {"4/4 into 7/8 at bar 1, back",
         {44100.0,
          {{132300, 1.0, std::nullopt, 120.0}, {30000, 1.0, 2.0, 120.0}},
          {{0.0, 4.0, 4.0}, {4.0, 7.0, 8.0}}},
         {512},
         true},
        {"count-in, then bar 100000",
         {44100.0, {{44100, 1.0, -4.0, 120.0}, {44100, 1.0, 400000.0, 120.0}}, {}},
         {1024}},
        {"varispeed",
         {48000.0,
          {{30000, 1.0, std::nullopt, 120.0},
           {30000, 0.5, std::nullopt, 120.0},
           {30000, 1.5, std::nullopt, 120.0}},
          {}},
         {512},
         false,
         true},
    };
}

// The third field is set only for jalv and is read as onCycles. The fourth is set for the grid and
// jitter styles and is read as distortsPositions.
std::vector<TableStyle> tableStyles() {
    using hosting::HostStyle;
    using hosting::SendWhen;
    HostStyle everyBlock;
    HostStyle everyBlockOnGrid;
    everyBlockOnGrid.floatValues = true;
    everyBlockOnGrid.report.grid = 1920;
    HostStyle everyBlockJittered;
    everyBlockJittered.report.jitterFrames = 6.5;
    HostStyle sparse;
    sparse.when = SendWhen::atChanges;
    // Both start as copies of sparse, so they also send only at changes.
    HostStyle sparseKeys = sparse;
    sparseKeys.changedKeysOnly = true;
    HostStyle midBlock = sparse;
    midBlock.midBlockUpdates = true;
    return {
        {"every block", everyBlock},
        {"every block, 1/1920 grid, floats", everyBlockOnGrid, false, true},
        {"every block, jitter 6.5", everyBlockJittered, false, true},
        {"sparse", sparse},
        {"sparse, changed keys only", sparseKeys},
        {"sparse, mid-block updates", midBlock},
        {"Ardour", hosting::ardourStyle()},
        {"jalv", hosting::jalvStyle(), true},
    };
}

TableSetting defaultSetting() {
    TableSetting setting{"default", {}};
    for (int index = 0; index < kNumParams; ++index) {
        setting.panel[index] = defaultInPanelTerms(index);
    }
    return setting;
}

hosting::Song songFor(const TableSong& song, const TableStyle& style) {
    // Styles that run on cycles get the song as songOnCycles reshapes it for the block sizes;
    // other styles get the song unchanged.
    return style.onCycles ? hosting::songOnCycles(song.song, song.blocks) : song.song;
}

Stereo noiseInput(std::int64_t frames, std::uint32_t seed) {
    Stereo input = silence(static_cast<std::size_t>(frames));
    std::uint32_t state = seed;
    // A 32-bit linear congruential step. The top 24 bits, divided by 2^23 and minus 1, give a
    // float in [-1, 1). Left and right alternate draws, so one seed always gives the same pair of
    // channels.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(state >> 8) / 8388608.0 - 1.0);
    };
    for (std::size_t i = 0; i < input.left.size(); ++i) {
        input.left[i] = next();
        input.right[i] = next();
    }
    return input;
}

Stereo onesInput(std::int64_t frames) {
    const auto size = static_cast<std::size_t>(frames);
    return {std::vector<float>(size, 1.0f), std::vector<float>(size, 1.0f)};
}

const hosting::Lv2Plugin& lv2Plugin() {
    // Loaded once, on first use, and kept for the process. A failed load records the failure and
    // aborts, because no LV2 run can go on without the plug-in.
    static std::unique_ptr<hosting::Lv2Plugin> plugin = [] {
        std::string error;
        auto loaded = hosting::Lv2Plugin::load(TARVOKIN_LV2_BUNDLE_PATH, &error);
        if (!loaded) {
            ADD_FAILURE() << "cannot load " << TARVOKIN_LV2_BUNDLE_PATH << ": " << error;
            std::abort();
        }
        return loaded;
    }();
    return *plugin;
}

Lv2Run runLv2(const TableSong& song, const TableStyle& style, const TableSetting& setting,
              const Stereo& input) {
    const hosting::Song played = songFor(song, style);
    Lv2Run run;
    run.out = silence(input.left.size());
    // The instance is created, run and destroyed inside this thread. The join below comes before
    // run is returned, so the captured references stay valid.
    std::thread thread([&] {
        std::string error;
        const auto instance = lv2Plugin().instantiate(played.sampleRate, &error);
        if (instance == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        for (int index = 0; index < kNumParams; ++index) {
            instance->setControl(kFirstParameterPort + index,
                                 static_cast<float>(setting.panel[index]));
        }
        hosting::SongPlayer player(*instance, played, style.style);
        PositionRules rules(played.sampleRate);
        const auto length = static_cast<std::int64_t>(input.left.size());
        std::size_t blockIndex = 0;
        // Each block's messages carry frame offsets inside the block. A segment is cut before each
        // message, so a message counts from its own frame on. A message at the cursor cuts
        // nothing, which avoids an empty segment.
        for (std::int64_t at = 0; at < length;) {
            const std::uint32_t frames = nextBlock(song.blocks, blockIndex, length - at);
            const float* in[2] = {input.left.data() + at, input.right.data() + at};
            float* out[2] = {run.out.left.data() + at, run.out.right.data() + at};
            const std::vector<hosting::PositionMessage>& sent = player.play(in, out, frames);
            std::uint32_t cursor = 0;
            for (const hosting::PositionMessage& message : sent) {
                if (message.frame > cursor) {
                    run.segments.push_back(rules.segment(at + cursor, message.frame - cursor));
                    cursor = message.frame;
                }
                // The song frame (at + offset) becomes the new anchor frame, from which positionAt
                // counts.
                rules.apply(message, at + message.frame);
            }
            if (frames > cursor) {
                run.segments.push_back(rules.segment(at + cursor, frames - cursor));
            }
            run.events += sent.size();
            at += frames;
        }
    });
    thread.join();
    return run;
}

Stereo runVst(double sampleRate, const std::vector<Segment>& segments, const TableSetting& setting,
              const Stereo& input) {
    Stereo out = silence(input.left.size());
    std::thread thread([&] {
        std::string error;
        const auto plugin = hosting::HostedPlugin::create(gateModule(), {}, &error);
        if (plugin == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        // The longest segment is the largest block size passed to prepareToPlay. It starts at 1,
        // so an empty list still gives a positive size.
        std::uint32_t longest = 1;
        for (const Segment& segment : segments) {
            longest = std::max(longest, segment.frames);
        }
        plugin->open();
        plugin->prepareToPlay(sampleRate, static_cast<VstInt32>(longest));
        // The value an LV2 port holds is a float: the same float here.
        for (int index = 0; index < kNumParams; ++index) {
            const double portValue = static_cast<float>(setting.panel[index]);
            plugin->setParameter(index, hostValueFromPanelTerms(index, portValue));
        }
        // The inputs are copied: processReplacing takes them as float**.
        Stereo in = input;
        for (const Segment& segment : segments) {
            VstTimeInfo& info = plugin->state().timeInfo;
            // The time info is rewritten before every call, so each segment sees its own ppqPos
            // and tempo. The playing flag is set only for playing segments.
            info.samplePos = static_cast<double>(segment.first);
            info.ppqPos = segment.position;
            info.tempo = segment.tempo;
            info.flags =
                kVstPpqPosValid | kVstTempoValid | (segment.playing ? kVstTransportPlaying : 0);
            // The pointers are offset by segment.first, so the segments must lie within the input;
            // in both producers they cover it contiguously.
            float* inputs[2] = {in.left.data() + segment.first, in.right.data() + segment.first};
            float* outputs[2] = {out.left.data() + segment.first, out.right.data() + segment.first};
            plugin->processReplacing(inputs, outputs, static_cast<VstInt32>(segment.frames));
        }
    });
    thread.join();
    return out;
}

std::vector<Segment> exactVstSegments(const hosting::Song& song,
                                      const std::vector<std::uint32_t>& blocks) {
    const hosting::SongTimeline timeline(song);
    std::vector<Segment> segments;
    std::vector<hosting::SongChange> changes;
    std::size_t blockIndex = 0;
    for (std::int64_t at = 0; at < timeline.length();) {
        const std::uint32_t frames = nextBlock(blocks, blockIndex, timeline.length() - at);
        // Each block is split at every timeline change after its first frame. For example, a
        // 512-frame block at 0 with a change at 300 gives the segments [0, 300) and [300, 512).
        std::vector<std::int64_t> splits = {at};
        changes.clear();
        timeline.changesIn(at + 1, at + frames, changes);
        for (const hosting::SongChange& change : changes) {
            splits.push_back(change.frame);
        }
        splits.push_back(at + frames);
        for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
            const hosting::SongMoment now = timeline.at(splits[i]);
            const auto length = static_cast<std::uint32_t>(splits[i + 1] - splits[i]);
            // A rolling segment's tempo is speed × quarters per minute, which is the rule
            // PositionRules follows, so both lists report tempo alike.
            if (now.rolling()) {
                segments.push_back(
                    {splits[i], length, now.speed * now.quartersPerMinute, now.quarter, true});
            } else {
                segments.push_back({splits[i], length, now.quartersPerMinute, 0.0, false});
            }
        }
        at += frames;
    }
    return segments;
}

::testing::AssertionResult sameSamples(const Stereo& actual, const Stereo& expected) {
    if (actual.left.size() != expected.left.size()) {
        return ::testing::AssertionFailure()
               << actual.left.size() << " samples, expected " << expected.left.size();
    }
    for (std::size_t i = 0; i < actual.left.size(); ++i) {
        // Samples are compared by their bits, so -0.0 and 0.0 differ and equal NaNs match. The
        // first sample that differs is reported, and only the left channel's length is checked.
        const bool same = std::bit_cast<std::uint32_t>(actual.left[i]) ==
                              std::bit_cast<std::uint32_t>(expected.left[i]) &&
                          std::bit_cast<std::uint32_t>(actual.right[i]) ==
                              std::bit_cast<std::uint32_t>(expected.right[i]);
        if (!same) {
            return ::testing::AssertionFailure()
                   << "sample " << i << " differs: " << actual.left[i] << "/" << actual.right[i]
                   << ", expected " << expected.left[i] << "/" << expected.right[i];
        }
    }
    return ::testing::AssertionSuccess();
}
