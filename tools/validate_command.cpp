// tarvokin validate: hands over to the validator installed or built beside
// this tool, with the Tarvokin module as the default plug-in and what only we
// know of it as expectations: its unique ID, and that its output never
// exceeds the input times the Output parameter's value. This is the one place
// that states them; the test suites run the validator on Tarvokin through
// this command.
#include "cli/hand_over.h"
#include "cli/own_executable.h"
#include "core/parameter_ids.h"
#include "formats/vst2/plugin/tarvokin_identity.h"
#include "tools/command.h"

#include <system_error>

namespace tarvokin {
namespace {

std::filesystem::path validatorPath() {
    const std::filesystem::path self = cli::ownExecutable();
    std::error_code error;
    if (std::filesystem::equivalent(self, TARVOKIN_BUILT_TOOL, error)) {
        return TARVOKIN_BUILT_VALIDATOR;
    }
    return self.parent_path() / std::filesystem::path(TARVOKIN_BUILT_VALIDATOR).filename();
}

} // namespace

int runValidate(std::span<const std::string> args) {
    // Read here to know whether a plug-in is named and to refuse options this
    // command does not offer (the expectations are its own); the words go on
    // to the validator as they are.
    const Options options(args, kValidateOptions);
    std::vector<std::string> words;
    if (!options.value("--plugin") && options.positional().empty()) {
        words = {"--plugin", defaultPluginPath()};
    }
    words.insert(words.end(), args.begin(), args.end());
    words.insert(words.end(), {"--expect-id", std::to_string(kTarvokinUniqueId), "--max-gain", "1",
                               "--level-parameter", std::to_string(kParamOutput)});
    cli::handOver(validatorPath(), words);
}

} // namespace tarvokin
