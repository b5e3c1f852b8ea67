// TarvokinLv2Ui: the plug-in's panel in an LV2 host, an X11 UI embedded in
// the window the host gives as ui:parent. It talks to the plug-in through
// its control ports only: edits go out through the host's write function,
// the values the host reports (port_event) move the controls. The host's
// idle calls take the window's events and redraw it.
//
// Threads: every call on the host's UI thread for this UI. Another UI may
// run on another thread at once: each thread's windows use that thread's own
// X connection.
#pragma once

#include "core/panel/panel_editor.h"
#include "formats/lv2/ui/lv2_parameter_port.h"

#include <cstdint>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <memory>

class TarvokinLv2Ui {
public:
    // Reads the host's features (ui:parent, ui:resize, ui:touch), opens the
    // panel in the parent window and asks the host for the panel's size.
    // Null without ui:parent or when no frame can be made.
    static std::unique_ptr<TarvokinLv2Ui> create(LV2UI_Write_Function write,
                                                 LV2UI_Controller controller,
                                                 const LV2_Feature* const* features);
    ~TarvokinLv2Ui();

    // The panel's X11 window, a child of ui:parent; null when the panel has
    // no window of its own (no X server, no such parent, offscreen frames).
    LV2UI_Widget widget() const;

    // A value the host sends to the UI. Only a float (format 0, 4 bytes) on
    // a parameter's control port counts: its control moves, and nothing goes
    // back to the host. Anything else is ignored.
    void portEvent(std::uint32_t port, std::uint32_t bufferSize, std::uint32_t format,
                   const void* buffer);

    // The host's idle call: the window's events and redraws. 1 once the
    // window is gone (the host destroyed its parent), else 0.
    int idle();

    PanelEditor& editor() { return panelEditor; }

    TarvokinLv2Ui(const TarvokinLv2Ui&) = delete;
    TarvokinLv2Ui& operator=(const TarvokinLv2Ui&) = delete;

private:
    TarvokinLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch,
                  const LV2UI_Resize* resize);

    Lv2ParameterPort port;
    PanelEditor panelEditor;
    // True once this UI is destroyed: the host may clean it up from inside
    // a write or a touch, that is inside idle.
    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
};
