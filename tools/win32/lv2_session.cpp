// The Windows tool loads VST 2.4 plug-ins only.
#include "tools/lv2_session.h"

#include <stdexcept>

namespace tarvokin {

bool namesLv2Plugin(const std::string& plugin) {
    return plugin.size() > 4 && plugin.compare(plugin.size() - 4, 4, ".lv2") == 0;
}

std::unique_ptr<Lv2Session> Lv2Session::open(const RenderSettings& /*settings*/,
                                             int /*sampleRate*/) {
    throw std::runtime_error("LV2 plug-ins are for Linux hosts; this tool loads VST 2.4 DLLs");
}

void printLv2Info(const std::string& /*plugin*/) {
    throw std::runtime_error("LV2 plug-ins are for Linux hosts; this tool loads VST 2.4 DLLs");
}

} // namespace tarvokin
