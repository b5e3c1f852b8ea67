/*
 * Bridges the panel's host values and the plug-in's control ports with two per-parameter arrays:
 * the value the port holds in panel terms and the matching host value. Edits fill both and write
 * the port value out; host reports fill both from the port value; value() reads the host value.
 */
#include "formats/lv2/ui/lv2_parameter_port.h"

#include "core/panel_terms.h"
#include "formats/lv2/bundle_identity.h"

namespace {

bool isParameter(int index) {
    return index >= 0 && index < kNumParams;
}

} // namespace

Lv2ParameterPort::Lv2ParameterPort(LV2UI_Write_Function write, LV2UI_Controller controller,
                                   const LV2UI_Touch* touch, const LV2UI_Resize* resize)
    : write(write), controller(controller), touchFeature(touch), resizeFeature(resize) {
    // Both arrays start from the defaults, so value() answers before any report and a host report
    // of the default counts as no change.
    for (int index = 0; index < kNumParams; ++index) {
        const double panelTerms = defaultInPanelTerms(index);
        portValues[static_cast<std::size_t>(index)] = static_cast<float>(panelTerms);
        hostValues[static_cast<std::size_t>(index)] = hostValueFromPanelTerms(index, panelTerms);
    }
}

float Lv2ParameterPort::value(int index) {
    return isParameter(index) ? hostValues[static_cast<std::size_t>(index)] : 0.0f;
}

void Lv2ParameterPort::touch(int index, bool grabbed) {
    // Needs both the feature and its function; the host is given the parameter's port number, not
    // its index.
    if (isParameter(index) && touchFeature != nullptr && touchFeature->touch != nullptr) {
        touchFeature->touch(touchFeature->handle, parameterPort(index), grabbed);
    }
}

void Lv2ParameterPort::beginGesture(int index) {
    touch(index, true);
}

void Lv2ParameterPort::endGesture(int index) {
    touch(index, false);
}

void Lv2ParameterPort::performEdit(int index, float value) {
    if (!isParameter(index)) {
        return;
    }
    const float portValue = static_cast<float>(panelTermsFromHostValue(index, value));
    const auto slot = static_cast<std::size_t>(index);
    // Both arrays are set before the write, so hostReports treats the host's echo of this float as
    // no change.
    portValues[slot] = portValue;
    hostValues[slot] = value;
    if (editListener) {
        editListener(index);
    }
    // Last: the host may clean the UI up from inside its write function.
    if (write != nullptr) {
        write(controller, parameterPort(index), sizeof portValue, 0, &portValue);
    }
}

bool Lv2ParameterPort::canRequestSize() {
    return resizeFeature != nullptr && resizeFeature->ui_resize != nullptr;
}

bool Lv2ParameterPort::requestSize(int width, int height) {
    // Zero or negative sizes are refused without asking the host; the host answers 0 when it
    // accepts.
    return canRequestSize() && width > 0 && height > 0 &&
           resizeFeature->ui_resize(resizeFeature->handle, width, height) == 0;
}

void Lv2ParameterPort::idle() {}

bool Lv2ParameterPort::hostReports(int index, float portValue) {
    if (!isParameter(index)) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(index);
    // NaN never equals what the port holds: it gives the default, as the
    // plug-in takes it.
    if (portValue == portValues[slot]) {
        return false;
    }
    portValues[slot] = portValue;
    hostValues[slot] = hostValueFromPanelTerms(index, portValue);
    return true;
}
