// PanelEditor: the least a format's editor does around the panel, for hosts
// that drive the window with plain calls (open, idle, close): it owns the
// panel and its frame, hands the frame's gestures, size requests and idle
// passes to the parameter port, and the controls' changes to the panel.
//
// Threads: everything on the UI thread. The host may close the editor, or
// destroy it, from inside any call this editor makes to the port but value
// (see ParameterPort); nothing here is touched after such a call returns.
#pragma once

#include "core/panel/tarvokin_panel.h"
#include "gui/cview.h"
#include "gui/frame_owner.h"

#include <cstdint>

class CFrame;
class ParameterPort;

class PanelEditor : public CFrameOwner, public CControlListener {
public:
    // Loads the panel's bitmaps; opens nothing yet.
    explicit PanelEditor(ParameterPort& port);
    // Closes the frame if it is open.
    ~PanelEditor() override;

    // Builds the frame in parentWindow (null: offscreen) with every control at
    // the port's value; an open frame is closed first. False when no frame can
    // be made.
    bool open(void* parentWindow);
    // Lets the frame go at once, or, while it delivers an event, as soon as
    // that returns (CFrame::forget). Nothing when closed.
    void close();
    // The host's idle: the frame takes its window's events and redraws what
    // changed. Nothing when closed.
    void idle();
    // The port's value of parameter index changed: its control(s) move to it.
    void parameterChanged(int index);

    // The open frame, or null.
    CFrame* frame() const { return openFrame; }
    TarvokinPanel& panel() { return body; }
    const TarvokinPanel& panel() const { return body; }

    // CFrameOwner: gestures and size requests go to the port.
    void beginEdit(std::int32_t tag) override;
    void endEdit(std::int32_t tag) override;
    // While a control tracks the mouse: redraws the frame and any exposed
    // part of the window, pauses a few milliseconds (the loop would spin
    // otherwise), then gives the port its idle call.
    void doIdleStuff() override;
    bool hostCanSizeWindow() override;
    bool hostSizeWindow(int width, int height) override;

    // CControlListener: the panel sends the control's value to the port.
    void valueChanged(CDrawContext* context, CControl* control) override;

    PanelEditor(const PanelEditor&) = delete;
    PanelEditor& operator=(const PanelEditor&) = delete;

private:
    ParameterPort& port;
    TarvokinPanel body;
    CFrame* openFrame = nullptr;
};
