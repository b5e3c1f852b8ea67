// tarvokin render end to end: the built tool renders a file through the built
// module; the written file is compared with the reference model, and bad
// command lines fail with one line, a non-zero exit and no output file.
#include "hosting/vst2/transport.h"
#include "tests/gate/gate_harness.h"
#include "tests/gate/gate_reference_model.h"

#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder under the temp directory, named by process id and test name. The
// folder is removed before and after the test, so the exact listings from folderEntries see only
// what that test and the tool wrote.
class RenderTool : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("gate-render-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // A file of the given channels: left a slow ramp, right its negative.
    std::vector<float> writeInput(const std::string& name, int channels, int frames,
                                  int rate = 44100) {
        // Writes 32-bit float WAV, so the ramp reads back unchanged: 0.25 + 0.5 × (i % 1000) /
        // 1000, which gives 0.25 at frame 3000 and 0.7495 at frame 5999. With one channel only the
        // left values exist. The interleaved samples are returned as written.
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr);
        std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i) {
            const float value = 0.25f + 0.5f * static_cast<float>(i % 1000) / 1000.0f;
            samples[i * channels] = value;
            if (channels == 2) {
                samples[i * channels + 1] = -value;
            }
        }
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
        return samples;
    }

    // Splits interleaved pairs into left and right and expects exactly two channels, so a mono
    // input passes only if it comes out as stereo. The file's sample rate is handed out through
    // rate when asked.
    GateOutput readOutput(const std::string& name, int* rate = nullptr) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path(name).c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr) << name;
        EXPECT_EQ(info.channels, 2);
        if (rate != nullptr) {
            *rate = info.samplerate;
        }
        std::vector<float> samples(static_cast<std::size_t>(info.frames) * 2);
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        GateOutput out;
        for (sf_count_t i = 0; i < info.frames; ++i) {
            out.left.push_back(samples[2 * i]);
            out.right.push_back(samples[2 * i + 1]);
        }
        return out;
    }

    // Runs the tool; answers its exit code and keeps its error output.
    int run(const std::string& arguments) {
        // The arguments are pasted into a shell command, and standard error is redirected to a
        // file that is then read into errors_.
        const std::string command =
            std::string(TARVOKIN_TOOL_PATH) + " render " + arguments + " 2> " + path("stderr.txt");
        const int status = std::system(command.c_str());
        std::ifstream err(path("stderr.txt"));
        std::stringstream text;
        text << err.rdbuf();
        errors_ = text.str();
        // Deleted at once, so the listings compared after each run hold only the tool's own files.
        fs::remove(path("stderr.txt"));
        // A run ended by a signal reports -1, which matches no expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted because directory_iterator gives no fixed order, while the tests compare against
        // fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    std::string errors_;
};

// What the tool should have written: the model fed the same blocks and time
// records, drawing from the start of the sequence as the tool's only thread.
GateOutput modelRender(const std::array<float, kGateParams>& values, const GateOutput& input,
                       hosting::Transport transport, int blockSize) {
    // Every parameter is set, then resume gives sampleRate and rampSampleRate the transport's rate
    // before any block. Blocks are blockSize frames with a shorter last one; 30000 frames at 300
    // give 100 blocks. Each block gets the time record timeInfoAt makes for its first frame.
    GateReferenceModel model;
    for (int index = 0; index < kGateParams; ++index) {
        model.setParameter(index, values[index]);
    }
    model.resume(static_cast<float>(transport.sampleRate));
    GateOutput out;
    out.left.resize(input.left.size());
    out.right.resize(input.right.size());
    const int total = static_cast<int>(input.left.size());
    for (int start = 0; start < total; start += blockSize) {
        const int frames = std::min(blockSize, total - start);
        const VstTimeInfo time = hosting::timeInfoAt(transport, start);
        model.process(&time, input.left.data() + start, input.right.data() + start,
                      out.left.data() + start, out.right.data() + start, frames);
    }
    return out;
}

// Stereo, 30000 frames in blocks of 300 at 90 bpm from beat 2; the expected file is the model fed
// the same values and transport.
TEST_F(RenderTool, GatesAStereoFileExactlyAsTheModelDoes) {
    const std::vector<float> samples = writeInput("in.wav", 2, 30000);
    ASSERT_EQ(run(path("in.wav") + " " + path("out.wav") +
                  " --tempo 90 --start-beat 2 --block 300 --set Step=3 --set Note=1/8T"
                  " --set Prob2=0 --set Duratio=50% --set Legat3=1 --set 36=0.75"),
              0)
        << errors_;
    GateOutput input;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        input.left.push_back(samples[i]);
        input.right.push_back(samples[i + 1]);
    }
    // Each option sets one entry here: Step=3 is index 32, and Note=1/8T is note value 5, the
    // 0.333333-beat length. Prob2=0 is index 1, Duratio=50% is 0.5 at index 35, Legat3=1 is index
    // 18, and 36=0.75 names index 36 by number.
    std::array<float, kGateParams> values = defaultProgramValues();
    values[32] = stepCountValue(3);
    values[33] = noteValue(5);
    values[1] = 0.0f;
    values[35] = 0.5f;
    values[18] = 1.0f;
    values[36] = 0.75f;
    hosting::Transport transport;
    transport.tempo = 90.0;
    transport.startBeat = 2.0;
    const GateOutput expected = modelRender(values, input, transport, 300);
    int rate = 0;
    const GateOutput out = readOutput("out.wav", &rate);
    // The tool keeps the input's rate, 44100 from writeInput's default.
    EXPECT_EQ(rate, 44100);
    EXPECT_TRUE(sameSamples(out, expected));
}

// A mono file comes out on both channels; the default program at 120 bpm
// opens step 1 (beat 0 to 0.25) and closes step 2 to the off level 0.
TEST_F(RenderTool, MonoInputIsGatedOnBothChannels) {
    writeInput("mono.wav", 1, 12000, 48000);
    ASSERT_EQ(run(path("mono.wav") + " " + path("out.flac")), 0) << errors_;
    int rate = 0;
    const GateOutput out = readOutput("out.flac", &rate);
    EXPECT_EQ(rate, 48000);
    ASSERT_EQ(out.left.size(), 12000u);
    EXPECT_EQ(out.left, out.right);
    // 1/16 at 120 bpm and 48 kHz is 6000 samples; the ramps last 240.
    EXPECT_NEAR(out.left[3000], 0.25f + 0.5f * 0.0f, 1e-3); // sample 3000: i % 1000 == 0
    EXPECT_NEAR(out.left[5999], 0.25f + 0.5f * 0.999f, 1e-3);
    EXPECT_EQ(out.left[6300], 0.0f);
    EXPECT_EQ(out.left[11999], 0.0f);
}

// With Prob2=100, any block that got past step 1 would let sound through. All-zero output
// therefore shows every block began again at step 1.
TEST_F(RenderTool, StoppedTransportRestartsThePatternEveryBlock) {
    writeInput("in.wav", 2, 8000);
    ASSERT_EQ(run(path("in.wav") + " " + path("out.aiff") +
                  " --stopped --block 1000 --set Prob1=0 --set Prob2=100"),
              0)
        << errors_;
    const GateOutput out = readOutput("out.aiff");
    // Every block starts at step 1, which never opens: silence throughout.
    for (float sample : out.left) {
        ASSERT_EQ(sample, 0.0f);
    }
}

// Positions rounded to 1/1920 beat as Ardour sends them: 1/32T steps (2000
// samples at 48 kHz and 120 bpm, off the grid) all open, for a minute, and the
// file is what the model makes of the same rounded positions.
TEST_F(RenderTool, PositionGridOpensEveryTripletStep) {
    constexpr int kRate = 48000;
    const std::vector<float> samples = writeInput("in.wav", 2, 60 * kRate, kRate);
    ASSERT_EQ(run(path("in.wav") + " " + path("out.wav") +
                  " --position-grid 1920 --block 1024 --set Note=1/32T --set Step=16"
                  " --set Duratio=50%" +
                  [] {
                      std::string probabilities;
                      for (int step = 1; step <= 16; ++step) {
                          probabilities += " --set Prob" + std::to_string(step) + "=100";
                      }
                      return probabilities;
                  }()),
              0)
        << errors_;
    const GateOutput out = readOutput("out.wav");
    ASSERT_EQ(out.left.size(), samples.size() / 2);
    // At 120 bpm a beat is 24000 frames at 48 kHz, so the 0.083333-beat step is 1999.992 frames.
    // That length is neither a whole number of samples nor a multiple of 1/1920 beat.
    constexpr double kStepFrames = 0.083333 * kRate / 2.0; // 1999.992 frames
    // 60 × 48000 / 1999.992 truncates to 1440 steps, of which the first 1439 are checked.
    const int steps = static_cast<int>(out.left.size() / kStepFrames) - 1;
    int silentSteps = 0;
    for (int step = 0; step < steps; ++step) {
        // The first frame at or after the step's start; step 1 starts at ceil(1999.992) = 2000.
        const auto start = static_cast<std::size_t>(std::ceil(step * kStepFrames));
        // Halfway into the open half, and after the close and its 5 ms ramp.
        const bool opened = out.left[start + 500] == samples[2 * (start + 500)];
        const bool closed = out.left[start + 1700] == 0.0f;
        silentSteps += !opened;
        EXPECT_TRUE(opened && closed) << "step " << step << " at frame " << start;
    }
    EXPECT_EQ(silentSteps, 0);

    GateOutput input;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        input.left.push_back(samples[i]);
        input.right.push_back(samples[i + 1]);
    }
    std::array<float, kGateParams> values = defaultProgramValues();
    // Indexes 0 to 15 are the sixteen probabilities set to 100 on the command line; note value 7
    // is the 0.083333-beat 1/32T.
    std::fill(values.begin(), values.begin() + 16, 1.0f);
    values[32] = stepCountValue(16);
    values[33] = noteValue(7);
    values[35] = 0.5f;
    hosting::Transport transport;
    transport.sampleRate = kRate;
    transport.positionGrid = 1920;
    // The model gets the same 1/1920 grid, so the whole file must match, not only the sampled
    // frames.
    EXPECT_TRUE(sameSamples(out, modelRender(values, input, transport, 1024)));
}

// Every failure must exit with the listed code and leave no output file. It must also write one
// line to standard error that begins with the tool's name and contains the listed text. In the
// table, malformed option values and command shapes exit 2, while problems with files, parameters,
// programs or plug-ins exit 1.
TEST_F(RenderTool, BadCommandLinesFailWithOneLineAndNoOutputFile) {
    writeInput("in.wav", 2, 1000);
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const std::string in = path("in.wav");
    const std::string out = path("out.wav");
    const Case cases[] = {
        {path("missing.wav") + " " + out, 1, "cannot read"},
        {path("stderr-not-audio.txt") + " " + out, 1, "cannot read"},
        {in + " " + out + " --set Nonsense=1", 1, "unknown parameter \"Nonsense\""},
        {in + " " + out + " --set Note=1/7", 1, "no value of Note shows \"1/7\""},
        {in + " " + out + " --set Step", 1, "--set needs NAME=VALUE"},
        {in + " " + out + " --set 38=0.5", 1, "no parameter 38"},
        {in + " " + out + " --tempo fast", 2, "--tempo takes"},
        {in + " " + out + " --tempo 0", 2, "--tempo takes"},
        {in + " " + out + " --block 0", 2, "--block takes"},
        {in + " " + out + " --block 12x", 2, "--block takes"},
        {in + " " + out + " --start-beat nan", 2, "--start-beat takes"},
        {in + " " + out + " --position-grid 0", 2, "--position-grid takes"},
        {in + " " + out + " --position-grid 1.5", 2, "--position-grid takes"},
        {in + " " + out + " --position-jitter -1", 2, "--position-jitter takes"},
        {in + " " + out + " --program 8", 1, "no program 8"},
        {in + " " + out + " --plugin " + in, 1, in},
        {in + " " + path("out.mp3"), 2, "unknown file type"},
        {in, 2, "needs an input and an output file"},
        {in + " " + out + " --volume 3", 2, "unknown option --volume"},
    };
    // Created before the loop, so one case reads a file that exists but holds text; the listing
    // after each run expects it beside in.wav.
    std::ofstream(path("stderr-not-audio.txt")) << "not audio";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), c.exitCode);
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(errors_.rfind("tarvokin render: ", 0), 0u) << errors_;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
        // Exactly one newline means a single terminated line.
        EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.wav", "stderr-not-audio.txt"}));
    }
}

// A file already at the output path must survive a failed run unchanged, with its text intact and
// nothing new left beside it.
TEST_F(RenderTool, AFailedRunLeavesAnExistingOutputAsItWas) {
    writeInput("in.wav", 2, 1000);
    std::ofstream(path("out.wav")) << "keep me";
    EXPECT_EQ(run(path("in.wav") + " " + path("out.wav") + " --set Note=1/7"), 1);
    std::ifstream kept(path("out.wav"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "keep me");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

} // namespace
