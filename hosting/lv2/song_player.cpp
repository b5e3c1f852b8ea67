/*
 * Runs one block at a time: the sender fills sent with the block's position events, the writer
 * puts them on the time:Position port, and then the instance runs and the song frame advances.
 */
#include "hosting/lv2/song_player.h"

namespace hosting {

SongPlayer::SongPlayer(Lv2Instance& target, const Song& song, const HostStyle& style)
    : instance(target), songTimeline(song), sender(songTimeline, style), writer(target.urids()),
      timePort(target.plugin().timePositionPort()) {}

const std::vector<PositionMessage>& SongPlayer::play(const float* const* inputs,
                                                     float* const* outputs, std::uint32_t frames) {
    sender.eventsFor(nextFrame, frames, sent);
    if (timePort) {
        // sent is trimmed to the events that fit, so the answer matches what the plug-in received.
        sent.resize(writer.write(sent, *instance.atomInput(*timePort)));
    } else {
        sent.clear();
    }
    instance.run(inputs, outputs, frames);
    nextFrame += frames;
    return sent;
}

} // namespace hosting
