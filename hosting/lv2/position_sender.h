// When and what a host sends of a song's position as time:Position events.
// Hosts send a position when the transport does something the plug-in could
// not foresee; they differ in what counts:
//   everyBlock  every block, at its start (hosts that always send)
//   atChanges   at the song's start and at each change (sparse)
//   ardour      at relocations, speed, tempo and meter changes, and at a
//               block start where its own prediction from the last event is
//               off by 1/100 beat or more; float values, positions on
//               Ardour's 1/1920-beat grid
//   jalv        at a block start where the rolling state, the transport's
//               frame (a relocation) or the tempo changed since the block
//               before; float values
// All but jalv also send at a change inside a block, at its frame.
#pragma once

#include "hosting/lv2/position_message.h"
#include "hosting/lv2/song.h"
#include "hosting/positions/reported_position.h"

#include <cstdint>
#include <vector>

namespace hosting {

enum class SendWhen { everyBlock, atChanges, ardour, jalv };

struct HostStyle {
    SendWhen when = SendWhen::everyBlock;
    bool floatValues = false;
    // A change of speed or tempo alone sends only the changed key, so the
    // plug-in runs its own position on through it (atChanges only).
    bool changedKeysOnly = false;
    // An extra update, with the song's position, in the middle of every
    // rolling block (a host that splits its cycles).
    bool midBlockUpdates = false;
    PositionReport report; // grid and jitter of every position sent
};

// A host that sends every block, each position with the given rounding and
// jitter: the positions hosting/vst2's Transport reports as ppqPos.
HostStyle everyBlockStyle(const PositionReport& report);
// Ardour 7's way: see above. jalv's way, for a transport that changes only
// at cycle starts (songOnCycles).
HostStyle ardourStyle();
HostStyle jalvStyle();

class PositionSender {
public:
    PositionSender(const SongTimeline& song, const HostStyle& style);

    // The events for the block of frames that starts at the song's frame
    // blockStart, in frame order, at most one per frame. Call for
    // consecutive blocks.
    void eventsFor(std::int64_t blockStart, std::uint32_t frames,
                   std::vector<PositionMessage>& out);

    // Where a host with this style predicts a plug-in's position, from the
    // last event: ardour's 1/100 beat.
    static constexpr double kArdourPredictionBeats = 0.01;

private:
    // Everything the host knows at the song's frame, at frame within the block.
    PositionMessage fullMessage(std::int64_t songFrame, std::uint32_t frame) const;
    PositionMessage changeMessage(const SongChange& change, std::uint32_t frame) const;
    // The position the host reports for the song's frame, in quarter notes.
    double reportedQuarter(std::int64_t songFrame) const;
    bool predictionOff(std::int64_t songFrame) const;
    void remember(const PositionMessage& message);
    double sent(double value) const;

    const SongTimeline& song;
    HostStyle style;
    bool started = false;
    std::int64_t previousBlockStart = 0;
    SongMoment previousBlockMoment;
    // What the last event said, for ardour's prediction.
    std::int64_t lastSongFrame = 0;
    double lastQuarter = 0.0;
    double lastAdvancePerFrame = 0.0;
    std::vector<SongChange> changes; // scratch
};

} // namespace hosting
