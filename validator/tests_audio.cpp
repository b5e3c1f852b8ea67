// Audio processing: the sample-rate x block-size matrix, automation inside
// blocks, parameters set from a second thread, and real-time safety of
// processReplacing.
#include "validator/tests.h"
#include "validator/watch/realtime_watch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
// Set only on x86, where <xmmintrin.h> provides _mm_getcsr; testRealtime's FTZ/DAZ check is
// compiled only then.
#define TK_VALIDATE_MXCSR 1
#endif

namespace validator {
namespace {

// testAudio uses only the first scaled(2, 5) rates, so strictness picks between two and all five.
constexpr double kSampleRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
// Each size is played at every rate; the instance is first opened at 1 frame.
constexpr VstInt32 kBlockSizes[] = {1, 32, 64, 128, 256, 512, 1024, 4096, 8192};
// Tempi from the slowest to the fastest a host offers, in a jumpy order.
constexpr double kTempi[] = {120.0, 20.0, 999.0, 87.5, 174.0, 60.0, 333.3};

std::string where(double sampleRate, VstInt32 blockSize) {
    return describe(sampleRate) + " Hz x " + std::to_string(blockSize) + " frames";
}

// Plays `seconds` of noise in blocks of `blockSize` (the announced size, or
// a larger one), changing tempo and transport as it goes. False after the
// first fault.
bool play(Context& context, hosting::HostedPlugin& plugin, double sampleRate, VstInt32 blockSize,
          double seconds, const std::string& label) {
    AudioBuffers buffers(*plugin.effect(), blockSize);
    // At least four blocks whatever seconds asks for: at 44100 Hz, 0.04 s is 1764 frames, which
    // with 512-frame blocks rises to 2048; seconds 0 always gives exactly four blocks.
    const std::int64_t totalFrames = std::max<std::int64_t>(
        static_cast<std::int64_t>(seconds * sampleRate), 4 * static_cast<std::int64_t>(blockSize));
    // Rounds up, so the last block may pass totalFrames: 1764 frames in 32-frame blocks make 56
    // blocks.
    const std::int64_t blocks = (totalFrames + blockSize - 1) / blockSize;
    for (std::int64_t block = 0; block < blocks; ++block) {
        // A quarter of the way in the transport stops, at half it plays
        // again; the tempo moves every eighth of the way.
        const bool playing = !(block * 4 >= blocks && block * 2 < blocks);
        // block * 8 / blocks runs 0..7 and % 7 folds 7 back to 0; with four blocks the tempi are
        // 120, 999, 174 and 333.3.
        const double tempo = kTempi[(block * 8 / std::max<std::int64_t>(blocks, 1)) % 7];
        setTransport(plugin, sampleRate, tempo, playing, block * blockSize);
        buffers.fillNoise(context.random(), 0.8f);
        processBlock(plugin, buffers, blockSize);
        // false: the instance stays at its default settings here, so the tighter bound applies.
        const std::string fault = buffers.outputFault(
            outputBound(context.config().expectations, plugin, buffers.inputPeak(), false),
            blockSize);
        if (!fault.empty()) {
            context.fail(label + ", block " + std::to_string(block) + " (tempo " + describe(tempo) +
                         (playing ? ", playing" : ", stopped") + "): " + fault);
            return false;
        }
    }
    return true;
}

} // namespace

void testAudio(Context& context) {
    // From 0.04 s at strictness 1 to 0.22 s at 10, for each block size.
    const double seconds = 0.02 + 0.02 * context.scaled(1, 10);
    const std::size_t rates = static_cast<std::size_t>(context.scaled(2, 5));
    for (std::size_t r = 0; r < rates; ++r) {
        const double sampleRate = kSampleRates[r];
        // A fresh instance for each rate, so state changed below, such as provideTimeInfo, does
        // not carry over to the next rate.
        auto plugin = context.running(sampleRate, kBlockSizes[0]);
        for (VstInt32 blockSize : kBlockSizes) {
            plugin->suspend();
            plugin->prepareToPlay(sampleRate, blockSize);
            if (!play(context, *plugin, sampleRate, blockSize, seconds,
                      where(sampleRate, blockSize))) {
                return;
            }
        }
        // One block larger than announced.
        plugin->suspend();
        // Announces 512, but play sizes its buffers and blocks at 2048; seconds 0 makes that four
        // 2048-frame blocks.
        plugin->prepareToPlay(sampleRate, 512);
        if (!play(context, *plugin, sampleRate, 2048, 0.0,
                  where(sampleRate, 2048) + " after announcing 512")) {
            return;
        }
        // A host without time information.
        plugin->state().provideTimeInfo = false;
        // No suspend here: the instance keeps the 512 announced above, and time info stays off for
        // the rest of this rate.
        if (!play(context, *plugin, sampleRate, 512, 0.0,
                  where(sampleRate, 512) + " without time info")) {
            return;
        }
    }
}

void testAutomation(Context& context) {
    auto plugin = context.running(44100.0, 512);
    const VstInt32 count = plugin->effect()->numParams;
    if (count <= 0) {
        context.skip("no parameters");
        return;
    }
    constexpr VstInt32 kSlice = 32;
    // 200 slices at strictness 1, up to 4000 at 10.
    const int slices = context.scaled(200, 4000);
    AudioBuffers buffers(*plugin->effect(), kSlice);
    std::uniform_int_distribution<VstInt32> pickIndex(0, count - 1);
    // Between 1 and 10 changes per slice, never more than there are parameters.
    std::uniform_int_distribution<int> pickCount(1, std::min(10, static_cast<int>(count)));
    for (int slice = 0; slice < slices; ++slice) {
        const int changes = pickCount(context.random());
        for (int change = 0; change < changes; ++change) {
            plugin->setParameter(pickIndex(context.random()), uniform(context.random(), 0, 1));
        }
        setTransport(*plugin, 44100.0, 140.0, true, static_cast<std::int64_t>(slice) * kSlice);
        buffers.fillNoise(context.random(), 0.8f);
        processBlock(*plugin, buffers, kSlice);
        const std::string fault = buffers.outputFault(
            outputBound(context.config().expectations, *plugin, buffers.inputPeak(), true), kSlice);
        if (!fault.empty()) {
            context.fail("slice " + std::to_string(slice) + ": " + fault);
            return;
        }
    }
}

void testThreads(Context& context) {
    auto plugin = context.running(48000.0, 256);
    const AEffect& effect = *plugin->effect();
    const VstInt32 count = effect.numParams;
    const VstInt32 programs = effect.numPrograms;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::string audioFault;
    std::thread audio([&] {
        // A generator of its own, seeded from the run seed, because the main thread draws from the
        // context's source at the same time.
        std::mt19937_64 random(context.config().seed + 77);
        AudioBuffers buffers(effect, 256);
        // The time record is written only on this thread while it runs.
        for (std::int64_t block = 0; !stop.load() || block < 8; ++block) {
            setTransport(*plugin, 48000.0, 128.0, true, block * 256);
            buffers.fillNoise(random, 0.8f);
            processBlock(*plugin, buffers, 256);
            std::string fault = buffers.outputFault(
                outputBound(context.config().expectations, *plugin, buffers.inputPeak(), true),
                256);
            if (!fault.empty()) {
                // Written only by this thread and read by the main thread after join, which orders
                // the two accesses.
                audioFault = "block " + std::to_string(block) + ": " + fault;
                return;
            }
            blocks.fetch_add(1);
        }
    });
    // 2000 changes at strictness 1, up to 40000 at 10, all made while the audio thread runs.
    const int changes = context.scaled(2000, 40000);
    // max(..., 0) keeps the distributions valid when there are no parameters or programs; they are
    // drawn from only when the counts allow.
    std::uniform_int_distribution<VstInt32> pickIndex(0, std::max(count - 1, 0));
    std::uniform_int_distribution<VstInt32> pickProgram(0, std::max(programs - 1, 0));
    for (int change = 0; change < changes; ++change) {
        // Every 97th change switches program when there are at least two; otherwise a parameter is
        // set and read back, and every 13th change also asks for its display text.
        if (programs > 1 && change % 97 == 0) {
            plugin->setProgram(pickProgram(context.random()));
        } else if (count > 0) {
            const VstInt32 index = pickIndex(context.random());
            plugin->setParameter(index, uniform(context.random(), 0.0f, 1.0f));
            static_cast<void>(plugin->getParameter(index));
            if (change % 13 == 0) {
                static_cast<void>(plugin->parameterDisplay(index));
            }
        }
    }
    stop.store(true);
    audio.join();
    if (!audioFault.empty()) {
        context.fail("audio thread, " + audioFault);
    }
    // The loop always starts block 0, so zero here means block 0 faulted.
    if (blocks.load() == 0) {
        context.fail("the audio thread processed no block");
    }
}

void testRealtime(Context& context) {
    // Skipped, not failed, when interposerAvailable reports that the watch cannot work in this
    // build.
    if (!interposerAvailable()) {
        context.skip("not in this build (sanitizers replace the allocator)");
        return;
    }
    watchModule(context.module());
    auto plugin = context.running(44100.0, 512);
    AEffect* effect = plugin->effect();

#if !defined(_WIN32)
    // The host side first: the time request the plug-in sends from inside
    // processReplacing must itself be free of allocation and locks. (On
    // Windows only the plug-in's own imports are watched, so the validator's
    // calls cannot be seen.)
    resetRealtimeViolations();
    {
        RealtimeWatch watch;
        // Sends the same time request a plug-in would, with the watch armed, so any violation here
        // belongs to the validator itself.
        static_cast<void>(hosting::hostCallback(effect, audioMasterGetTime, 0, 0x600, nullptr, 0));
    }
    // Without this check, violations of the host callback would be blamed on the plug-in below.
    if (realtimeViolationCount() > 0) {
        context.fail(std::string("the validator's own host callback calls ") +
                     firstRealtimeViolation() + " on a time request");
        return;
    }
#endif

    const double rates[] = {44100.0, 96000.0};
    const VstInt32 sizes[] = {1, 64, 512, 4096};
    // 4 blocks per rate and size at strictness 1, up to 32 at 10, over eight settings in all.
    const int blocksPerSetting = context.scaled(4, 32);
    const VstInt32 count = effect->numParams;
    std::uniform_int_distribution<VstInt32> pickIndex(0, std::max(count - 1, 0));
    for (double sampleRate : rates) {
        for (VstInt32 blockSize : sizes) {
            plugin->suspend();
            plugin->prepareToPlay(sampleRate, blockSize);
            AudioBuffers buffers(*effect, blockSize);
            for (int block = 0; block < blocksPerSetting; ++block) {
                const bool playing = block % 4 != 3;
                setTransport(*plugin, sampleRate, kTempi[block % 7], playing,
                             static_cast<std::int64_t>(block) * blockSize);
                if (count > 0) {
                    // Parameter changes happen before the watch is armed, so only processReplacing
                    // itself is judged.
                    plugin->setParameter(pickIndex(context.random()),
                                         uniform(context.random(), 0.0f, 1.0f));
                }
                buffers.fillNoise(context.random(), 0.8f);
#if defined(TK_VALIDATE_MXCSR)
                // Flush-to-zero and denormals-are-zero belong to the caller.
                const unsigned callerState = _mm_getcsr();
#endif
                // Cleared before each block, so calls counts the violations of this one call.
                resetRealtimeViolations();
                {
                    RealtimeWatch watch;
                    // Called directly rather than through processBlock, so nothing but the plug-in
                    // runs inside the watch.
                    effect->processReplacing(effect, buffers.inputs(), buffers.outputs(),
                                             blockSize);
                }
                const int calls = realtimeViolationCount();
#if defined(TK_VALIDATE_MXCSR)
                const unsigned after = _mm_getcsr();
                constexpr unsigned kFlushBits = 0x8040; // FTZ | DAZ
                if ((after & kFlushBits) != (callerState & kFlushBits)) {
                    // Restores the caller's state before reporting, so later code does not run
                    // with the plug-in's setting.
                    _mm_setcsr(callerState);
                    context.fail(where(sampleRate, blockSize) +
                                 ": processReplacing changed the caller's FTZ/DAZ state");
                    return;
                }
#endif
                if (calls > 0) {
                    context.fail(where(sampleRate, blockSize) + ": processReplacing called " +
                                 firstRealtimeViolation() + " (" + std::to_string(calls) +
                                 " forbidden calls in one block)");
                    return;
                }
                // true: a random parameter was set before every block.
                const std::string fault = buffers.outputFault(
                    outputBound(context.config().expectations, *plugin, buffers.inputPeak(), true),
                    blockSize);
                if (!fault.empty()) {
                    context.fail(where(sampleRate, blockSize) + ": " + fault);
                    return;
                }
            }
        }
    }
}

} // namespace validator
