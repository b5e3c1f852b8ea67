// Support for the real-window VST 2.4 editor tests: the X server support of
// x11_display_support.h, xdotool scripts run while the host keeps idling the
// editor, and an in-process twin of the plug-in whose offscreen panel shows
// what the window must show.
#pragma once

#include "gui/gui_types.h"
#include "hosting/vst2/hosted_plugin.h"
#include "hosting/vst2/plugin_module.h"
#include "tests/x11/x11_display_support.h"

#include <functional>

class AudioEffect;
class OffscreenWindow;

namespace x11test {

// Runs script on another thread (it moves the real pointer with xdotool)
// while this thread calls effEditIdle every 20 ms, as a host's UI timer
// would; then idles a few more times so the last changes reach the window.
void runWhileIdling(hosting::HostedPlugin& plugin, const std::function<void()>& script);
// Idles the editor count times, 20 ms apart.
void idleFor(hosting::HostedPlugin& plugin, int count);

// The plug-in's classes linked into this test: the same panel drawn on the
// offscreen backend, to compare the real window with.
class PanelTwin {
public:
    PanelTwin();
    ~PanelTwin();
    void setParameter(int index, float value);
    // Redraws what changed and answers the pixels.
    Pixels pixels();
    // The rectangle of the control whose tag is tag (empty when none).
    CRect controlRect(int tag) const;

private:
    AudioEffect* effect = nullptr;
    OffscreenWindow* window = nullptr;
};

} // namespace x11test
