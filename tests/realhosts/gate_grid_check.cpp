// gate_grid_check FILE [options]: exits 0 when FILE is gated on the step grid
// described by the options, else prints why and exits 1 (2 for bad usage).
// Unreadable files fail the check too.
#include "cli/options.h"
#include "tests/realhosts/gate_grid.h"
#include "tools/audio_file.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// This one table drives both the parser and the help text. The defaults shown in parentheses match
// the value_or fallbacks used in check.
constexpr cli::Option kGridOptions[] = {
    {"--tempo", "BPM", "the song's tempo"},
    {"--note", "VALUE", "the step length: a note value like 1/16, 1/8T or 1/4D"},
    {"--pattern", "STEPS", "the steps, 1 open and 0 closed, e.g. 1010"},
    {"--offset-frames", "N", "the frame of the file at song position 0 (0)"},
    {"--from", "SECONDS", "judge from here (the file's start)"},
    {"--until", "SECONDS", "judge up to here (the file's end)"},
    {"--edge-ms", "MS", "left out at each end of a step for the ramps (6)"},
};

std::string usage() {
    return "usage: gate_grid_check FILE " + cli::usageText(kGridOptions) +
           "\n  Judges whether FILE is gated on the grid of STEPS, repeating in steps of\n"
           "  the note VALUE from song position 0.\n" +
           cli::helpText(kGridOptions);
}

int check(const std::vector<std::string>& args) {
    const cli::Options options(args, kGridOptions);
    if (options.positional().size() != 1) {
        throw cli::UsageError("needs one audio file");
    }
    // These three have no defaults; value() returns an empty optional when an option is absent.
    for (const char* required : {"--tempo", "--note", "--pattern"}) {
        if (!options.value(required)) {
            throw cli::UsageError(std::string("needs ") + required);
        }
    }
    realhosts::GridDescription grid;
    grid.tempo = cli::numberOption("--tempo", *options.value("--tempo"), 1, 999);
    // noteValueBeats returns 0 for any text it cannot read, so zero here means the note value was
    // rejected.
    grid.stepBeats = realhosts::noteValueBeats(*options.value("--note"));
    if (grid.stepBeats <= 0.0) {
        throw cli::UsageError("--note takes a note value like 1/16, 1/8T or 1/4D");
    }
    grid.pattern = realhosts::parsePattern(*options.value("--pattern"));
    if (grid.pattern.empty()) {
        throw cli::UsageError("--pattern takes 1s (open) and 0s (closed)");
    }
    // Offsets are capped at 1 << 24 = 16777216 frames.
    grid.offsetFrames = cli::integerOption(
        "--offset-frames", options.value("--offset-frames").value_or("0"), 0, 1 << 24);
    grid.fromSeconds = cli::numberOption("--from", options.value("--from").value_or("0"), 0, 1e6);
    if (const auto until = options.value("--until")) {
        grid.untilSeconds = cli::numberOption("--until", *until, 0, 1e6);
    }
    // Milliseconds are converted to seconds: the default 6 becomes 0.006.
    grid.edgeSeconds =
        cli::numberOption("--edge-ms", options.value("--edge-ms").value_or("6"), 0, 100) / 1000.0;

    const std::string& path = options.positional()[0];
    tarvokin::AudioReader reader(path);
    // Two channel buffers are always filled from the reader; the second is dropped afterwards when
    // the reader reports one channel.
    std::vector<std::vector<float>> channels(2);
    std::vector<float> left(4096);
    std::vector<float> right(4096);
    // read returns the number of frames it delivered, so only that many are appended from each
    // block; the loop stops when it returns 0 or less.
    for (int got; (got = reader.read(left.data(), right.data(), 4096)) > 0;) {
        channels[0].insert(channels[0].end(), left.begin(), left.begin() + got);
        channels[1].insert(channels[1].end(), right.begin(), right.begin() + got);
    }
    if (reader.channels() == 1) {
        channels.pop_back();
    }
    const realhosts::GridVerdict verdict =
        realhosts::judgeGrid(channels, reader.sampleRate(), grid);
    std::printf("gate_grid_check: %s: %s\n", path.c_str(), verdict.summary.c_str());
    // The exit code follows only onGrid; every other verdict, including silence or too short,
    // exits 1.
    return verdict.onGrid ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return check(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        // Usage errors exit 2 and print the full help after the message.
        std::fprintf(stderr, "gate_grid_check: %s\n%s", error.what(), usage().c_str());
        return 2;
    } catch (const std::exception& error) { // an unreadable file fails the check
        std::fprintf(stderr, "gate_grid_check: %s\n", error.what());
        return 1;
    }
}
