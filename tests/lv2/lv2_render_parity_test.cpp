// A command-line host renders through either format with the same
// transport options (tempo, start beat, stopped, position grid and jitter):
// hosting/vst2's Transport reports them as ppqPos block by block, the LV2
// host sends them as time:Position every block. Both plug-ins write the
// same samples.
#include "hosting/vst2/transport.h"
#include "tests/lv2/lv2_vst_harness.h"

namespace {

TEST(Lv2RenderParity, TheSameTransportOptionsGiveTheSameSamplesInBothFormats) {
    const struct {
        hosting::Transport transport;
        std::uint32_t block;
    } cases[] = {
        {{120.0, 0.0, true, 44100.0}, 512},
        {{97.0, 3.0, true, 48000.0, 0.0, 1920}, 512},
        {{140.0, 1000.37, true, 44100.0, 6.5, 0, 3}, 1000},
        {{174.0, 17.0, true, 96000.0, 6.5, 960, 5}, 256},
        {{120.0, 2.0, false, 44100.0}, 512},
    };
    TableSetting setting = defaultSetting();
    for (int step = 0; step < 16; ++step) {
        setting.panel[kParamProbability + step] = 30.0 + 4.0 * step;
    }
    for (const auto& c : cases) {
        const hosting::Transport& t = c.transport;
        SCOPED_TRACE(testing::Message() << t.tempo << " bpm from beat " << t.startBeat
                                        << (t.playing ? "" : ", stopped") << ", grid "
                                        << t.positionGrid << ", jitter " << t.positionJitter);
        const std::int64_t frames = static_cast<std::int64_t>(t.sampleRate) * 3;
        const TableSong song{
            "steady",
            hosting::steadySong(t.tempo, t.startBeat, t.playing, t.sampleRate, frames),
            {c.block}};
        const TableStyle style{
            "every block",
            hosting::everyBlockStyle({t.positionJitter, t.positionGrid, t.jitterSeed})};
        std::vector<Segment> blocks;
        for (std::int64_t at = 0; at < frames; at += c.block) {
            const VstTimeInfo info = hosting::timeInfoAt(t, at);
            const auto length =
                static_cast<std::uint32_t>(std::min<std::int64_t>(c.block, frames - at));
            blocks.push_back(
                {at, length, info.tempo, info.ppqPos, (info.flags & kVstTransportPlaying) != 0});
        }
        const Stereo input = noiseInput(frames, 11);
        const Lv2Run lv2 = runLv2(song, style, setting, input);
        EXPECT_TRUE(sameSamples(lv2.out, runVst(t.sampleRate, blocks, setting, input)));
    }
}

} // namespace
