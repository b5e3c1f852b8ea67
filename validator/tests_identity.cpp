// What a host's scanner reads, and opening and closing instances.
#include "validator/tests.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace validator {
namespace {

// Every flag bit the record may carry; bits outside this set are only noted.
constexpr VstInt32 kKnownFlags = effFlagsHasEditor | effFlagsHasClip | effFlagsHasVu |
                                 effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks |
                                 effFlagsIsSynth | effFlagsNoSoundInStop | effFlagsExtIsAsync |
                                 effFlagsExtHasBuffer | effFlagsCanDoubleReplacing;
// Categories above this value fail in testScan.
constexpr VstInt32 kLastCategory = 11; // generator

// Checks the AEffect record one entry point returned; every problem is reported, none stops the
// others, and each message names the entry.
void checkRecord(Context& context, const AEffect& effect, const std::string& entry) {
    const std::string where = " (through " + entry + ")";
    // Each of these is called through directly, so a null one fails.
    if (effect.dispatcher == nullptr || effect.setParameter == nullptr ||
        effect.getParameter == nullptr) {
        context.fail("the record lacks dispatcher, setParameter or getParameter" + where);
    }
    // processReplacing is required: both the flag and the pointer must be there.
    if ((effect.flags & effFlagsCanReplacing) == 0 || effect.processReplacing == nullptr) {
        context.fail("no processReplacing (effFlagsCanReplacing unset or entry null)" + where);
    }
    if ((effect.flags & effFlagsCanDoubleReplacing) != 0 &&
        effect.processDoubleReplacing == nullptr) {
        context.fail("effFlagsCanDoubleReplacing set but processDoubleReplacing is null" + where);
    }
    if ((effect.flags & ~kKnownFlags) != 0) {
        context.note("unknown flag bits " + std::to_string(effect.flags & ~kKnownFlags) + where);
    }
    if (effect.uniqueID == 0) {
        context.fail("unique ID is 0" + where);
    }
    // Channel counts outside 0..64 fail; zero inputs pass, while zero outputs fail below.
    if (effect.numInputs < 0 || effect.numInputs > 64 || effect.numOutputs < 0 ||
        effect.numOutputs > 64) {
        context.fail("implausible I/O counts " + std::to_string(effect.numInputs) + " in, " +
                     std::to_string(effect.numOutputs) + " out" + where);
    }
    if (effect.numOutputs == 0) {
        context.fail("no outputs" + where);
    }
    // Up to 100000 parameters and programs pass.
    if (effect.numParams < 0 || effect.numParams > 100000 || effect.numPrograms < 0 ||
        effect.numPrograms > 100000) {
        context.fail("implausible counts: " + std::to_string(effect.numParams) + " parameters, " +
                     std::to_string(effect.numPrograms) + " programs" + where);
    }
}

// Asks for one identity text; a bounds problem always fails, while an empty or unanswered text
// fails only when required is set and is noted otherwise.
void checkText(Context& context, hosting::HostedPlugin& plugin, VstInt32 opcode, int limit,
               const char* what, bool required) {
    std::string text;
    bool answered = false;
    const std::string problem = askBoundedText(plugin, opcode, 0, limit, &text, &answered);
    if (!problem.empty()) {
        context.fail(std::string(what) + ": " + problem);
    } else if (!answered || text.empty()) {
        if (required) {
            context.fail(std::string(what) + " is empty");
        } else {
            context.note(std::string(what) + " is empty");
        }
    }
}

} // namespace

void testScan(Context& context) {
    hosting::PluginModule& module = context.module();
    std::vector<std::string> entries;
    // Collects which of the two entry names the module exports; each one found is checked on an
    // instance of its own.
    for (const char* name : {"VSTPluginMain", "main"}) {
        if (module.entryNamed(name) != nullptr) {
            entries.emplace_back(name);
        }
    }
    // Exporting only one name is just a note.
    if (entries.size() < 2) {
        context.note("exports only " + entries.front() + " (older hosts look for \"main\")");
    }
    for (const std::string& entry : entries) {
        std::string error;
        // Created from that entry with a default host state; a failing entry is reported and the
        // next one is still tried.
        auto plugin =
            hosting::HostedPlugin::createWith(module.entryNamed(entry.c_str()), {}, &error);
        if (!plugin) {
            context.fail(entry + ": " + error);
            continue;
        }
        checkRecord(context, *plugin->effect(), entry);
        plugin->close();
    }

    // The identity texts are asked of a separate, opened instance.
    auto plugin = context.instance();
    plugin->open();
    checkText(context, *plugin, effGetEffectName, kVstMaxEffectNameLen, "effect name", true);
    checkText(context, *plugin, effGetVendorString, kVstMaxVendorStrLen, "vendor string", true);
    // Product string and program name may be empty; name and vendor may not.
    checkText(context, *plugin, effGetProductString, kVstMaxProductStrLen, "product string", false);
    if (plugin->effect()->numPrograms > 0) {
        checkText(context, *plugin, effGetProgramName, kVstMaxProgNameLen, "program name", false);
    }
    const VstInt32 version = plugin->vstVersion();
    // Only versions below kVstVersion fail; higher answers pass.
    if (version < kVstVersion) {
        context.fail("effGetVstVersion answers " + std::to_string(version) + ", not 2400");
    }
    const VstInt32 category = plugin->category();
    if (category < 0 || category > kLastCategory) {
        context.fail("effGetPlugCategory answers " + std::to_string(category) + ", not a category");
    } else if (category == kPlugCategUnknown) {
        context.note("category unknown (0): hosts guess from the I/O counts");
    }
    // A synth category must agree with effFlagsIsSynth; the reverse is not checked.
    if (category == kPlugCategSynth && (plugin->effect()->flags & effFlagsIsSynth) == 0) {
        context.fail("category synth without effFlagsIsSynth");
    }
    // Known capabilities, an empty string and a nonsense one; each must answer -1, 0 or 1.
    for (const char* capability : {"receiveVstTimeInfo", "sendVstEvents", "bypass", "", "x"}) {
        char text[64] = {};
        // The dispatcher is given a writable, zeroed copy rather than the string literal itself.
        std::snprintf(text, sizeof text, "%s", capability);
        const VstIntPtr answer = plugin->dispatch(effCanDo, 0, 0, text);
        if (answer < -1 || answer > 1) {
            context.fail(std::string("effCanDo \"") + capability + "\" answers " +
                         std::to_string(answer) + ", not -1, 0 or 1");
        }
    }
    plugin->dispatch(effCanDo, 0, 0, nullptr); // a null text must not crash
}

void testOpen(Context& context) {
    // Cold: created and closed without effOpen.
    context.instance()->close();

    // Warm: effOpen twice, suspend and resume around a block, then close.
    {
        // effOpen and suspend are each sent twice, and the instance is resumed at a new rate; only
        // effClose's answer is checked here.
        auto plugin = context.instance();
        plugin->open();
        plugin->open();
        plugin->prepareToPlay(44100.0, 256);
        AudioBuffers buffers(*plugin->effect(), 256);
        buffers.fillNoise(context.random(), 0.5f);
        processBlock(*plugin, buffers, 256);
        plugin->suspend();
        plugin->suspend();
        // Resumed at a different rate, reusing the buffers and the noise from the first block.
        plugin->prepareToPlay(48000.0, 256);
        processBlock(*plugin, buffers, 256);
        plugin->suspend();
        // Any answer other than 1 is only a note.
        if (plugin->close() != 1) {
            context.note("effClose does not answer 1");
        }
    }

    // Several instances at once, interleaved, closed in a shuffled order.
    const int count = context.scaled(2, 8);
    std::vector<std::unique_ptr<hosting::HostedPlugin>> plugins;
    for (int i = 0; i < count; ++i) {
        // Each instance runs at its own rate: 44100, 44200, 44300 Hz and so on.
        plugins.push_back(context.running(44100.0 + 100.0 * i, 128));
    }
    // One set of buffers, sized from the first instance, serves every instance.
    AudioBuffers buffers(*plugins.front()->effect(), 128);
    // Four rounds, each giving every instance one block in turn, so their processing interleaves.
    for (int round = 0; round < 4; ++round) {
        for (auto& plugin : plugins) {
            buffers.fillNoise(context.random(), 0.5f);
            processBlock(*plugin, buffers, 128);
            const std::string fault = buffers.outputFault(
                outputBound(context.config().expectations, *plugin, buffers.inputPeak(), false),
                128);
            if (!fault.empty()) {
                context.fail("instance among " + std::to_string(count) + ": " + fault);
                return;
            }
        }
    }
    // Shuffled with the seeded source, so the closing order repeats for the same seed.
    std::shuffle(plugins.begin(), plugins.end(), context.random());
    for (auto& plugin : plugins) {
        plugin->suspend();
        plugin->close();
    }
}

} // namespace validator
