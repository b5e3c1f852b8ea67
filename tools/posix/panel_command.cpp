// tarvokin panel: draws the Tarvokin panel for chosen parameter values into a
// PNG file. The effect and its editor run in this process (the plug-in's own
// libraries are linked in), hosted as any plug-in is, with the panel on the
// offscreen backend: a loaded module hides its classes, and the pixels of an
// offscreen frame are only reachable in-process.
#include "formats/vst2/editor/aeff_gui_editor.h"
#include "formats/vst2/plugin/in_process_entry.h"
#include "formats/vst2/shell/audio_effect.h"
#include "gui/posix/offscreen_window.h"
#include "tools/command.h"
#include "tools/parameter_value.h"

#include <string>
#include <vector>

namespace tarvokin {

int runPanel(std::span<const std::string> args) {
    const Options options(args, kPanelOptions);
    if (options.positional().empty()) {
        throw UsageError("no output file");
    }
    if (options.positional().size() > 1) {
        throw UsageError("more than one output file");
    }
    const std::string& output = options.positional().front();
    std::optional<int> program;
    if (auto number = options.value("--program")) {
        program = cli::integerOption("--program", *number, 0, 1 << 20);
    }

    std::string error;
    auto plugin = hosting::HostedPlugin::createWith(inProcessEntry, {}, &error);
    if (!plugin) {
        throw std::runtime_error("the effect could not be created: " + error);
    }
    applySettings(*plugin, program, options.values("--set"));
    auto* effect = static_cast<AudioEffect*>(plugin->effect()->object);
    auto* editor = dynamic_cast<AEffGUIEditor*>(effect->getEditor());
    if (editor == nullptr || !editor->open(nullptr)) {
        throw std::runtime_error("the panel could not be opened");
    }
    editor->idle();
    OffscreenWindow* window = OffscreenWindow::of(editor->getFrame());
    const bool written = window != nullptr && window->writePng(output);
    editor->close();
    if (!written) {
        throw std::runtime_error("cannot write " + output);
    }
    return 0;
}

} // namespace tarvokin
