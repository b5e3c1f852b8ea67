// A song as a host's transport plays it, frame by frame: sections of steady
// tempo and speed, each starting where the one before ended (a tempo or
// speed change, playing on after a stop) or somewhere else (a relocation: a
// jump, a loop back to its start), over a meter map that counts the bars.
// Positions are in quarter notes, as VST's ppqPos counts them, and exact to
// one rounding: a section's frame n lies at
// start + n × speed × quarter notes per minute / (60 × rate).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace hosting {

struct SongSection {
    std::int64_t frames = 0;
    double speed = 1.0; // 0 stopped, 1 rolling; others are varispeed
    // Where the section starts; empty: where the section before ended (the
    // song's start for the first).
    std::optional<double> startQuarter;
    double quartersPerMinute = 120.0;
};

// From the position quarter (a bar line) on, bars of beatsPerBar beats of
// the note 1/beatUnit.
struct MeterChange {
    double quarter = 0.0;
    double beatsPerBar = 4.0;
    double beatUnit = 4.0;
};

struct Song {
    double sampleRate = 44100.0;
    std::vector<SongSection> sections;
    // In position order; empty: 4/4 throughout. The first meter also holds
    // before its position.
    std::vector<MeterChange> meters;
};

// Where a position lies in the bars of a meter map.
struct BarPosition {
    double bar = 0.0;     // whole bars since the song's start (negative before it)
    double barBeat = 0.0; // beats into the bar
    double beatsPerBar = 4.0;
    double beatUnit = 4.0;
};

// The transport at one frame.
struct SongMoment {
    double quarter = 0.0; // position in quarter notes
    double speed = 1.0;
    double quartersPerMinute = 120.0;
    BarPosition bars;

    // The tempo in beats of the meter's beat unit, as LV2 counts it.
    double beatsPerMinute() const { return quartersPerMinute * bars.beatUnit / 4.0; }
    bool rolling() const { return speed > 0.0; }
};

// What changes at a frame: where a section starts, or where the position
// crosses into another meter.
struct SongChange {
    std::int64_t frame = 0;
    bool relocates = false;
    bool speedChanges = false;
    bool tempoChanges = false; // in beats per minute of the beat unit
    bool meterChanges = false;
};

class SongTimeline {
public:
    explicit SongTimeline(const Song& song);

    double sampleRate() const { return rate; }
    // The frames all sections span.
    std::int64_t length() const { return totalFrames; }
    // The transport at frame: before 0 as at 0, past the end the last
    // section running on.
    SongMoment at(std::int64_t frame) const;
    // The bars of a position in the song's meter map.
    BarPosition barsOf(double quarter) const;
    // The changes at frames begin..end-1, in order. The song's start is none.
    void changesIn(std::int64_t begin, std::int64_t end, std::vector<SongChange>& out) const;

private:
    struct Placed {
        SongSection section;
        std::int64_t firstFrame;
        double startQuarter;
    };
    struct Meter {
        MeterChange change;
        double barsBefore; // bars from the first meter's position to this one's
    };
    const Placed& sectionAt(std::int64_t frame) const;
    double quarterIn(const Placed& placed, std::int64_t frame) const;
    void findMeterCrossings(const Placed& placed);

    double rate;
    std::int64_t totalFrames = 0;
    std::vector<Placed> placed;
    std::vector<Meter> meters;
    std::vector<SongChange> changes; // in frame order
};

// A steady song in 4/4, as a command-line host renders a file: from
// startQuarter at quartersPerMinute, rolling or stopped there, frames long
// (past its end it runs on the same).
Song steadySong(double quartersPerMinute, double startQuarter, bool rolling, double sampleRate,
                std::int64_t frames);

// The song as a transport that changes only at the start of a processing
// cycle plays it (JACK's): each section boundary moved to the nearest cycle
// start, the cycles being cycleFrames repeated in turn; a section left
// without frames is dropped.
Song songOnCycles(const Song& song, const std::vector<std::uint32_t>& cycleFrames);

} // namespace hosting
