// steady_tone OUT [--seconds S] [--rate HZ]: writes a steady stereo tone for
// the real hosts to play through the plug-in: 220 Hz on the left, 330 Hz on
// the right, at -6 dBFS, so every step window holds whole cycles of an even
// level and a swapped or dropped channel shows.
#include "cli/options.h"
#include "tools/audio_file.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr cli::Option kToneOptions[] = {
    {"--seconds", "S", "length in seconds (6)"},
    {"--rate", "HZ", "sample rate (48000)"},
};

int writeTone(const std::vector<std::string>& args) {
    const cli::Options options(args, kToneOptions);
    if (options.positional().size() != 1) {
        throw cli::UsageError("needs one output file");
    }
    const double seconds =
        cli::numberOption("--seconds", options.value("--seconds").value_or("6"), 0.1, 600);
    const int rate =
        cli::integerOption("--rate", options.value("--rate").value_or("48000"), 8000, 384000);
    const auto frames = static_cast<long long>(std::llround(seconds * rate));

    tarvokin::AudioWriter writer(options.positional()[0], rate);
    constexpr int kBlock = 4096;
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    const double amplitude = 0.5;
    for (long long start = 0; start < frames; start += kBlock) {
        const int count = static_cast<int>(std::min<long long>(kBlock, frames - start));
        for (int i = 0; i < count; ++i) {
            const double time = static_cast<double>(start + i) / rate;
            left[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 220 * time));
            right[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 330 * time));
        }
        writer.write(left.data(), right.data(), count);
    }
    writer.commit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return writeTone(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "steady_tone: %s\nusage: steady_tone OUT [--seconds S] [--rate HZ]\n",
                     error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "steady_tone: %s\n", error.what());
        return 1;
    }
}
