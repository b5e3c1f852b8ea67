/*
 * Decides which time:Position messages a simulated host sends for each audio block. The style
 * functions preset a HostStyle for each sending rule. PositionSender reads a SongTimeline and
 * keeps state across calls: whether it has started, the previous block, and the last event's
 * quarter, frame and rate, which ardour uses for prediction. Blocks must therefore be passed to
 * eventsFor in order. eventsFor gathers candidate messages, orders them and drops repeats by
 * frame, then feeds each one that remains to remember.
 */
#include "hosting/lv2/position_sender.h"

#include <algorithm>
#include <cmath>

namespace hosting {

HostStyle everyBlockStyle(const PositionReport& report) {
    HostStyle style;
    style.report = report;
    return style;
}

HostStyle ardourStyle() {
    HostStyle style;
    style.when = SendWhen::ardour;
    style.floatValues = true;
    style.report.grid = 1920;
    return style;
}

HostStyle jalvStyle() {
    HostStyle style;
    style.when = SendWhen::jalv;
    style.floatValues = true;
    return style;
}

PositionSender::PositionSender(const SongTimeline& timeline, const HostStyle& hostStyle)
    : song(timeline), style(hostStyle) {}

// Rounding through float makes the message hold exactly what a float-typed atom carries.
double PositionSender::sent(double value) const {
    return style.floatValues ? static_cast<double>(static_cast<float>(value)) : value;
}

// Passes the tempo scaled by speed to reportedPosition, so the style's grid and jitter apply to
// the position reported for that frame.
double PositionSender::reportedQuarter(std::int64_t songFrame) const {
    const SongMoment now = song.at(songFrame);
    return reportedPosition(now.quarter, songFrame, now.speed * now.quartersPerMinute,
                            song.sampleRate(), style.report);
}

PositionMessage PositionSender::fullMessage(std::int64_t songFrame, std::uint32_t frame) const {
    const SongMoment now = song.at(songFrame);
    const double quarter = reportedQuarter(songFrame);
    // When the report left the quarter unchanged, the moment's own bars are reused; otherwise bars
    // are recomputed so bar and barBeat agree with the reported position.
    const BarPosition bars = quarter == now.quarter ? now.bars : song.barsOf(quarter);
    PositionMessage message;
    message.frame = frame;
    message.songFrame = songFrame;
    message.speed = sent(now.speed);
    message.bar = static_cast<std::int64_t>(bars.bar);
    message.barBeat = sent(bars.barBeat);
    message.beatUnit = static_cast<std::int32_t>(bars.beatUnit);
    message.beatsPerBar = sent(bars.beatsPerBar);
    // The tempo in the meter's beat unit: 120 quarters per minute with beatUnit 8 gives 240.
    message.beatsPerMinute = sent(now.quartersPerMinute * bars.beatUnit / 4.0);
    message.floats = style.floatValues;
    return message;
}

PositionMessage PositionSender::changeMessage(const SongChange& change, std::uint32_t frame) const {
    // Only a plain speed or tempo change under atChanges with changedKeysOnly gets the sparse
    // message; relocations and meter changes always get the full one.
    const bool keysAlone = style.when == SendWhen::atChanges && style.changedKeysOnly &&
                           !change.relocates && !change.meterChanges;
    if (!keysAlone) {
        return fullMessage(change.frame, frame);
    }
    const SongMoment now = song.at(change.frame);
    PositionMessage message;
    message.frame = frame;
    message.songFrame = change.frame;
    if (change.speedChanges) {
        message.speed = sent(now.speed);
    }
    if (change.tempoChanges) {
        message.beatsPerMinute = sent(now.beatsPerMinute());
    }
    message.floats = style.floatValues;
    return message;
}

// Example: the last event at frame 0 said quarter 4.0, at 120 quarters per minute and 48000 Hz,
// which is 1/24000 quarter per frame. At frame 24000 the prediction is 5.0; if the song is at
// 5.02, the gap of 0.02 reaches the threshold and a full message is sent.
bool PositionSender::predictionOff(std::int64_t songFrame) const {
    const double predicted =
        lastQuarter + static_cast<double>(songFrame - lastSongFrame) * lastAdvancePerFrame;
    return std::fabs(predicted - song.at(songFrame).quarter) >= kArdourPredictionBeats;
}

void PositionSender::remember(const PositionMessage& message) {
    const SongMoment now = song.at(message.songFrame);
    if (message.barBeat.has_value()) {
        lastQuarter = reportedQuarter(message.songFrame);
    } else {
        // A message without barBeat carries no position, so the last position is carried on at the
        // old rate, as a plug-in would.
        lastQuarter += static_cast<double>(message.songFrame - lastSongFrame) * lastAdvancePerFrame;
    }
    lastSongFrame = message.songFrame;
    // Updated only after lastQuarter has used the previous rate.
    lastAdvancePerFrame = now.speed * now.quartersPerMinute / 60.0 / song.sampleRate();
}

void PositionSender::eventsFor(std::int64_t blockStart, std::uint32_t frames,
                               std::vector<PositionMessage>& out) {
    out.clear();
    changes.clear();
    const std::int64_t blockEnd = blockStart + frames;
    switch (style.when) {
    case SendWhen::everyBlock:
    case SendWhen::atChanges:
    case SendWhen::ardour: {
        const bool atStart = !started || style.when == SendWhen::everyBlock ||
                             (style.when == SendWhen::ardour && predictionOff(blockStart));
        if (atStart) {
            out.push_back(fullMessage(blockStart, 0));
        }
        song.changesIn(blockStart, blockEnd, changes);
        for (const SongChange& change : changes) {
            out.push_back(
                changeMessage(change, static_cast<std::uint32_t>(change.frame - blockStart)));
        }
        // A one-frame block gives a middle of 0, so it gets no mid-block update.
        const std::uint32_t middle = frames / 2;
        if (style.midBlockUpdates && middle > 0 && song.at(blockStart + middle).rolling()) {
            out.push_back(fullMessage(blockStart + middle, middle));
        }
        break;
    }
    case SendWhen::jalv: {
        // What happened since the last cycle started, seen at this one's start.
        song.changesIn(previousBlockStart + 1, blockStart + 1, changes);
        const bool relocated = std::any_of(changes.begin(), changes.end(),
                                           [](const SongChange& c) { return c.relocates; });
        const SongMoment now = song.at(blockStart);
        if (!started || relocated || now.rolling() != previousBlockMoment.rolling() ||
            now.beatsPerMinute() != previousBlockMoment.beatsPerMinute()) {
            out.push_back(fullMessage(blockStart, 0));
        }
        previousBlockMoment = now;
        break;
    }
    }
    // One event per frame, in frame order: the first one added for a frame
    // (the block's start, then changes, then the middle) stands.
    std::stable_sort(
        out.begin(), out.end(),
        [](const PositionMessage& a, const PositionMessage& b) { return a.frame < b.frame; });
    // stable_sort keeps insertion order within a frame, so unique keeps the first message added
    // for that frame: a block-start message at frame 0 beats a change message at frame 0.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const PositionMessage& a, const PositionMessage& b) {
                              return a.frame == b.frame;
                          }),
              out.end());
    for (const PositionMessage& message : out) {
        remember(message);
    }
    started = true;
    previousBlockStart = blockStart;
}

} // namespace hosting
