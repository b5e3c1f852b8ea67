// tarvokin render: an audio file through a VST 2.4 effect, the way a host
// plays a song through it, into a new audio file.
#include "tools/audio_file.h"
#include "tools/command.h"
#include "tools/render_session.h"

#include <cstdio>
#include <unistd.h>

namespace tarvokin {
namespace {

// A progress line on a terminal, for files long enough to wait for.
class Progress {
public:
    // The bar is shown only when stderr is a terminal and the input is longer than 20 seconds,
    // e.g. more than 960000 frames at 48000 Hz, so piped output and short files stay quiet.
    Progress(std::int64_t total, int sampleRate)
        : totalFrames(total), visible(isatty(fileno(stderr)) != 0 && total > 20LL * sampleRate) {}
    ~Progress() {
        // The bar line is ended with a newline only if a bar was drawn.
        if (visible && percentShown >= 0) {
            std::fputc('\n', stderr);
        }
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::int64_t done) {
        if (!visible) {
            return;
        }
        // This is 64-bit arithmetic, and totalFrames is positive whenever visible is true, so the
        // division is safe; e.g. 480000 of 960000 frames gives 50.
        const int percent = static_cast<int>(done * 100 / totalFrames);
        // The bar is redrawn only when the whole percentage changes, not on every block.
        if (percent == percentShown) {
            return;
        }
        percentShown = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        // %.*s prints the first filled characters of the 40 '#' and %*s pads the rest with spaces;
        // e.g. 25% gives 10 '#' and 30 spaces.
        std::fprintf(stderr, "\rrendering [%.*s%*s] %3d%%", filled,
                     "########################################", kWidth - filled, "", percent);
        std::fflush(stderr);
    }

private:
    std::int64_t totalFrames;
    bool visible;
    int percentShown = -1;
};

} // namespace

int runRender(std::span<const std::string> args) {
    const Options options(args, kRenderOptions);
    RenderSettings settings;
    settings.settings = options.values("--set");
    if (options.positional().size() != 2) {
        throw UsageError("needs an input and an output file");
    }
    const std::string& inputPath = options.positional()[0];
    const std::string& outputPath = options.positional()[1];
    // This is checked before the input is read or the plug-in loaded, so a wrong extension fails
    // at once as a usage error.
    if (audioFormatName(outputPath).empty()) {
        throw UsageError("cannot write " + outputPath +
                         ": unknown file type (use .wav, .flac, .aiff or .aif)");
    }
    settings.pluginPath = pluginPath(options);
    if (auto tempo = options.value("--tempo")) {
        settings.tempo = cli::numberOption("--tempo", *tempo, 1.0, 999.0);
    }
    if (auto beat = options.value("--start-beat")) {
        settings.startBeat = cli::numberOption("--start-beat", *beat, -1e6, 1e9);
    }
    if (auto block = options.value("--block")) {
        settings.blockSize = cli::integerOption("--block", *block, 1, 65536);
    }
    if (auto program = options.value("--program")) {
        settings.program = cli::integerOption("--program", *program, 0, 1 << 20);
    }
    if (auto grid = options.value("--position-grid")) {
        settings.positionGrid = cli::integerOption("--position-grid", *grid, 1, 1 << 24);
    }
    if (auto jitter = options.value("--position-jitter")) {
        settings.positionJitter = cli::numberOption("--position-jitter", *jitter, 0.0, 1e6);
    }
    settings.playing = !options.flag("--stopped");

    // The reader comes first because its sample rate sets up both the session and the writer. The
    // writer comes last, so its temporary file is created only after the plug-in has loaded.
    AudioReader reader(inputPath);
    RenderSession session(settings, reader.sampleRate());
    AudioWriter writer(outputPath, reader.sampleRate());

    const int block = session.blockSize();
    std::vector<float> left(block), right(block);
    Progress progress(reader.frames(), reader.sampleRate());
    std::int64_t done = 0;
    // The same buffers serve as input and output, which process() allows; the loop ends when read
    // returns 0 at end of file.
    for (int got; (got = reader.read(left.data(), right.data(), block)) > 0;) {
        session.process(left.data(), right.data(), left.data(), right.data(), got);
        writer.write(left.data(), right.data(), got);
        done += got;
        progress.update(done);
    }
    // Reached only when every block has rendered; an exception skips this line, and the writer's
    // destructor then deletes the temporary file.
    writer.commit();
    return 0;
}

} // namespace tarvokin
