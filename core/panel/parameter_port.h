// ParameterPort: everything the panel needs from the plug-in and its host,
// whatever the plug-in format. Values are host values, nominally 0..1, the
// ones the host automates; indices are parameter indices (0..kNumParams - 1).
// Each format's editor implements it over its own plug-in interface.
//
// The host may close the editor, or the whole plug-in, from inside any call
// but value: whoever calls one of the others touches nothing that the editor
// owns after it returns, unless it checked that the editor lives on.
#pragma once

class ParameterPort {
public:
    virtual ~ParameterPort() = default;

    // UI thread: the parameter's current host value, read when the panel
    // places a control.
    virtual float value(int index) = 0;
    // UI thread, inside a control's event: a gesture on the parameter starts,
    // one new value of it is to be stored and made known to the host as the
    // user's change, the gesture ends. A gesture brackets the edits of one
    // drag, click or menu choice.
    virtual void beginGesture(int index) = 0;
    virtual void performEdit(int index, float value) = 0;
    virtual void endGesture(int index) = 0;
    // UI thread: whether the host can resize the editor window, and a request
    // to do it; each false when it cannot.
    virtual bool canRequestSize() = 0;
    virtual bool requestSize(int width, int height) = 0;
    // UI thread, inside a control's event (over and over while it tracks the
    // mouse): gives the host its idle time. The caller paces it.
    virtual void idle() = 0;
};
