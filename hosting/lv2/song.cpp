/*
 * Lays sections end to end in frames and turns the meter list into running bar counts, so that at,
 * barsOf and changesIn answer by binary search. The constructor builds meters first, because
 * placing sections and findMeterCrossings both read them. Each section start after the first
 * records a change, and meter crossings inside sections are added and kept in frame order.
 * quarterIn is the linear frame-to-quarter rule, used for every position.
 */
#include "hosting/lv2/song.h"

#include <algorithm>
#include <cmath>

namespace hosting {

SongTimeline::SongTimeline(const Song& song) : rate(song.sampleRate) {
    // An empty meter list becomes one default 4/4 change at quarter 0, so meters is never empty
    // and barsOf can always fall back to meters[0].
    const std::vector<MeterChange> given =
        song.meters.empty() ? std::vector<MeterChange>{MeterChange{}} : song.meters;
    double bars = 0.0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (i > 0) {
            const MeterChange& before = given[i - 1];
            // Quarters times beatUnit/4 gives beats, and dividing by beatsPerBar gives bars. For
            // example, 3/4 from quarter 0 to 12 gives 12 × 4/4 / 3 = 4 bars, and 6/8 over the same
            // span gives 12 × 8/4 / 6 = 4 bars.
            bars +=
                (given[i].quarter - before.quarter) * before.beatUnit / 4.0 / before.beatsPerBar;
        }
        meters.push_back({given[i], bars});
    }

    double nextQuarter = 0.0;
    for (const SongSection& section : song.sections) {
        // Sections with zero or negative frames are skipped entirely and record no change.
        if (section.frames <= 0) {
            continue;
        }
        // An unset start continues from where the previous section ended, and the first section
        // starts at quarter 0.
        const Placed entry{section, totalFrames, section.startQuarter.value_or(nextQuarter)};
        if (!placed.empty()) {
            const SongSection& before = placed.back().section;
            const bool relocates = section.startQuarter.has_value();
            // The meter before is read at the previous section's last frame. Tempo is compared in
            // beats of the beat unit, so 120 quarters per minute in 4/4 (480) against 120 in 6/8
            // (960) counts as a tempo change.
            const BarPosition barsBefore = barsOf(quarterIn(placed.back(), totalFrames - 1));
            const BarPosition barsNow = barsOf(entry.startQuarter);
            const bool meterChanges = barsNow.beatsPerBar != barsBefore.beatsPerBar ||
                                      barsNow.beatUnit != barsBefore.beatUnit;
            changes.push_back({totalFrames, relocates, section.speed != before.speed,
                               section.quartersPerMinute * barsNow.beatUnit !=
                                   before.quartersPerMinute * barsBefore.beatUnit,
                               meterChanges});
        }
        placed.push_back(entry);
        // Called after the push; its stable sort keeps changes at equal frames in the order they
        // were added.
        findMeterCrossings(entry);
        totalFrames += section.frames;
        nextQuarter = quarterIn(entry, totalFrames);
    }
    if (placed.empty()) {
        // With no playable section, one default section at frame 0 is placed so sectionAt always
        // finds an entry. totalFrames stays 0.
        placed.push_back({SongSection{}, 0, 0.0}); // no song: rolling from 0 at 120
    }
}

void SongTimeline::findMeterCrossings(const Placed& entry) {
    const SongSection& s = entry.section;
    // A stopped or zero-tempo section (NaN too, by the negated tests) never moves and crosses no
    // meter. This also keeps the division below from being by zero.
    if (!(s.speed > 0.0) || !(s.quartersPerMinute > 0.0)) {
        return;
    }
    const std::int64_t last = entry.firstFrame + s.frames;
    // Starts at 1 because meters[0] holds from the song's start onward.
    for (std::size_t i = 1; i < meters.size(); ++i) {
        const double at = meters[i].change.quarter;
        // Only meters strictly after the section's start and at or before its last frame's
        // position count; a meter exactly at the start is handled by the section-start change.
        if (!(at > entry.startQuarter) || !(at <= quarterIn(entry, last - 1))) {
            continue;
        }
        // The first frame at or past the meter's bar line.
        auto frame = entry.firstFrame +
                     static_cast<std::int64_t>(std::ceil((at - entry.startQuarter) * 60.0 * rate /
                                                         (s.speed * s.quartersPerMinute)));
        // The ceil estimate can be one off from rounding in quarterIn. The two loops settle on the
        // first frame whose quarterIn reaches at, matching what at() reports. At 44100 Hz, 120
        // quarters per minute and speed 1, quarter 4 from a start at 0 lands on frame 88200.
        while (frame > entry.firstFrame + 1 && quarterIn(entry, frame - 1) >= at) {
            --frame;
        }
        while (frame < last && quarterIn(entry, frame) < at) {
            ++frame;
        }
        const bool unitChanges = meters[i].change.beatUnit != meters[i - 1].change.beatUnit;
        // A crossing neither relocates nor changes speed, and counts as a tempo change only when
        // the beat unit differs.
        changes.push_back({frame, false, false, unitChanges, true});
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const SongChange& a, const SongChange& b) { return a.frame < b.frame; });
}

double SongTimeline::quarterIn(const Placed& entry, std::int64_t frame) const {
    const SongSection& s = entry.section;
    // At 44100 Hz, 120 quarters per minute and speed 1, frame 44100 past the section's first frame
    // adds 2 quarters; at speed 0 the position stays at the start.
    return entry.startQuarter + static_cast<double>(frame - entry.firstFrame) * s.speed *
                                    s.quartersPerMinute / (60.0 * rate);
}

const SongTimeline::Placed& SongTimeline::sectionAt(std::int64_t frame) const {
    // The last section that starts at or before frame.
    auto after = std::upper_bound(placed.begin(), placed.end(), std::max<std::int64_t>(frame, 0),
                                  [](std::int64_t f, const Placed& p) { return f < p.firstFrame; });
    // Valid because placed is never empty, its first entry starts at frame 0 and frame is clamped
    // to 0. Frames past the end land in the last section.
    return *(after - 1);
}

BarPosition SongTimeline::barsOf(double quarter) const {
    // Searching from begin + 1 sends positions before the second meter, negative ones included, to
    // meters[0].
    auto after = std::upper_bound(meters.begin() + 1, meters.end(), quarter,
                                  [](double q, const Meter& m) { return q < m.change.quarter; });
    const Meter& meter = *(after - 1);
    const double beats = (quarter - meter.change.quarter) * meter.change.beatUnit / 4.0;
    // Floor keeps barBeat in 0..beatsPerBar. In 4/4, quarter -1 gives beats -1, bar -1 and barBeat
    // 3.
    const double barsIn = std::floor(beats / meter.change.beatsPerBar);
    return {meter.barsBefore + barsIn, beats - barsIn * meter.change.beatsPerBar,
            meter.change.beatsPerBar, meter.change.beatUnit};
}

SongMoment SongTimeline::at(std::int64_t frame) const {
    const Placed& entry = sectionAt(frame);
    const double quarter = quarterIn(entry, std::max<std::int64_t>(frame, 0));
    return {quarter, entry.section.speed, entry.section.quartersPerMinute, barsOf(quarter)};
}

void SongTimeline::changesIn(std::int64_t begin, std::int64_t end,
                             std::vector<SongChange>& out) const {
    // The first change at or after begin.
    auto first = std::lower_bound(changes.begin(), changes.end(), begin,
                                  [](const SongChange& c, std::int64_t f) { return c.frame < f; });
    for (auto change = first; change != changes.end() && change->frame < end; ++change) {
        out.push_back(*change);
    }
}

Song steadySong(double quartersPerMinute, double startQuarter, bool rolling, double sampleRate,
                std::int64_t frames) {
    // At least 1 frame, so the constructor does not drop the section; stopped means speed 0.
    return {
        sampleRate,
        {{std::max<std::int64_t>(frames, 1), rolling ? 1.0 : 0.0, startQuarter, quartersPerMinute}},
        {}};
}

Song songOnCycles(const Song& song, const std::vector<std::uint32_t>& cycleFrames) {
    Song moved{song.sampleRate, {}, song.meters};
    std::int64_t end = 0;        // where the section ends in the song as given
    std::int64_t movedStart = 0; // where the moved section starts
    std::int64_t cycleStart = 0;
    std::size_t cycle = 0;
    for (const SongSection& section : song.sections) {
        // end is the boundary of this section in the song as given, summed over the sections so
        // far.
        end += std::max<std::int64_t>(section.frames, 0);
        // The cycle start nearest the end, at or after the moved start.
        while (!cycleFrames.empty() && cycleFrames[cycle % cycleFrames.size()] > 0) {
            const std::int64_t next = cycleStart + cycleFrames[cycle % cycleFrames.size()];
            if (next - end > end - cycleStart) {
                break;
            }
            cycleStart = next;
            ++cycle;
        }
        // Without cycles the boundaries stay where they were.
        const std::int64_t movedEnd = cycleFrames.empty() ? end : cycleStart;
        // A section whose moved end does not pass the moved start is dropped, and the next section
        // starts where this one would have.
        if (movedEnd > movedStart) {
            SongSection copy = section;
            copy.frames = movedEnd - movedStart;
            moved.sections.push_back(copy);
            movedStart = movedEnd;
        }
    }
    return moved;
}

} // namespace hosting
