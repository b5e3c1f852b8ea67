// Lv2ParameterPort: the panel's parameter port in an LV2 host. The panel
// speaks host values (0..1, as a VST 2.4 host sees them); the plug-in's
// control ports speak panel terms (percentages, toggles, the step count, the
// note entry). This port converts at its edge: an edit is written to the
// parameter's control port in the port's units, a gesture is a touch where
// the host offered ui:touch, and the values the host reports for the control
// ports are kept here to answer value().
//
// Threads: the UI thread, like every call of an LV2 UI.
#pragma once

#include "core/panel/parameter_port.h"
#include "core/parameter_ids.h"

#include <array>
#include <functional>
#include <lv2/ui/ui.h>
#include <utility>

class Lv2ParameterPort : public ParameterPort {
public:
    // The host's write function and its controller; touch and resize are the
    // host's features, null where it offers none. A null write function
    // writes nothing.
    Lv2ParameterPort(LV2UI_Write_Function write, LV2UI_Controller controller,
                     const LV2UI_Touch* touch, const LV2UI_Resize* resize);

    // The host value of what the parameter's control port holds: its
    // default until the host reports it.
    float value(int index) override;
    // A touch of the parameter's control port, grabbed and released; nothing
    // without ui:touch.
    void beginGesture(int index) override;
    void endGesture(int index) override;
    // Keeps the value, tells the edit listener, then writes the value in
    // panel terms to the parameter's control port. The host need not report
    // the value back, so the listener is what shows the edit's effects on
    // the panel (the step handles, a display), as a VST 2.4 effect's
    // setParameter does.
    void performEdit(int index, float value) override;
    // ui:resize: whether the host offered it, and a request to it.
    bool canRequestSize() override;
    bool requestSize(int width, int height) override;
    // Nothing: an LV2 host drives its UI and asks for no idle time.
    void idle() override;

    // The host reports that parameter index's control port holds portValue
    // (panel terms). True when that changes the parameter's value; false
    // when the port holds it already (among others, the host's echo of an
    // edit of the panel) and for an index of no parameter.
    bool hostReports(int index, float portValue);

    // Called with the parameter's index for every edit, before the host is.
    void setEditListener(std::function<void(int)> listener) { editListener = std::move(listener); }

    Lv2ParameterPort(const Lv2ParameterPort&) = delete;
    Lv2ParameterPort& operator=(const Lv2ParameterPort&) = delete;

private:
    void touch(int index, bool grabbed);

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touchFeature;
    const LV2UI_Resize* resizeFeature;
    std::function<void(int)> editListener;
    // Per parameter: the value its control port holds, as written there, and
    // its host value: the panel's own after an edit, so that the control
    // keeps exactly the value it sent.
    std::array<float, kNumParams> portValues{};
    std::array<float, kNumParams> hostValues{};
};
