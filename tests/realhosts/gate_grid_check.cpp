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

constexpr const char* kUsage =
    "usage: gate_grid_check FILE --tempo BPM --note VALUE --pattern STEPS\n"
    "                       [--offset-frames N] [--from SECONDS] [--until SECONDS]\n"
    "                       [--edge-ms MS]\n"
    "  Judges whether FILE is gated on the grid of STEPS (1 open, 0 closed, e.g. 1010),\n"
    "  repeating in steps of the note VALUE (1/16, 1/8T, 1/4D) from song position 0,\n"
    "  which is at frame N of the file (0). It judges the whole file unless told a\n"
    "  span, and leaves out 6 ms at each end of a step unless told.\n";

int check(const std::vector<std::string>& args) {
    const cli::Options options(args, {"--tempo", "--note", "--pattern", "--offset-frames", "--from",
                                      "--until", "--edge-ms"});
    if (options.positional().size() != 1) {
        throw cli::UsageError("needs one audio file");
    }
    for (const char* required : {"--tempo", "--note", "--pattern"}) {
        if (!options.value(required)) {
            throw cli::UsageError(std::string("needs ") + required);
        }
    }
    realhosts::GridDescription grid;
    grid.tempo = cli::numberOption("--tempo", *options.value("--tempo"), 1, 999);
    grid.stepBeats = realhosts::noteValueBeats(*options.value("--note"));
    if (grid.stepBeats <= 0.0) {
        throw cli::UsageError("--note takes a note value like 1/16, 1/8T or 1/4D");
    }
    grid.pattern = realhosts::parsePattern(*options.value("--pattern"));
    if (grid.pattern.empty()) {
        throw cli::UsageError("--pattern takes 1s (open) and 0s (closed)");
    }
    grid.offsetFrames = cli::integerOption(
        "--offset-frames", options.value("--offset-frames").value_or("0"), 0, 1 << 24);
    grid.fromSeconds = cli::numberOption("--from", options.value("--from").value_or("0"), 0, 1e6);
    if (const auto until = options.value("--until")) {
        grid.untilSeconds = cli::numberOption("--until", *until, 0, 1e6);
    }
    grid.edgeSeconds =
        cli::numberOption("--edge-ms", options.value("--edge-ms").value_or("6"), 0, 100) / 1000.0;

    const std::string& path = options.positional()[0];
    tarvokin::AudioReader reader(path);
    std::vector<std::vector<float>> channels(2);
    std::vector<float> left(4096);
    std::vector<float> right(4096);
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
    return verdict.onGrid ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return check(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "gate_grid_check: %s\n%s", error.what(), kUsage);
        return 2;
    } catch (const std::exception& error) { // an unreadable file fails the check
        std::fprintf(stderr, "gate_grid_check: %s\n", error.what());
        return 1;
    }
}
