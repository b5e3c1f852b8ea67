// TarvokinPanel: the plug-in's panel, 440 x 210 pixels, whatever the format:
// 16 step sliders, 16 legato switches, Duration/Mix/Output sliders with
// displays, the Step and Note menus and the Declick switch, each control
// tagged with its parameter. It reads and sends values through a parameter
// port and knows nothing else of the plug-in; the format's editor owns the
// frame, listens to the controls and hands their changes on to it.
//
// Threads: everything on the UI thread.
#pragma once

#include "core/parameter_ids.h"

class CBitmap;
class CControl;
class CControlListener;
class CFrame;
class CFrameOwner;
class COnOffButton;
class COptionMenu;
class CParamDisplay;
class CVerticalSlider;
class ParameterPort;

class TarvokinPanel {
public:
    // Loads the background and the two handle bitmaps; the panel's size is
    // the background's (0 x 0 when it cannot be loaded).
    explicit TarvokinPanel(ParameterPort& port);
    // Releases the three bitmaps. The frame is its owner's to let go of.
    ~TarvokinPanel();

    int width() const;
    int height() const;

    // Builds a new frame in parentWindow (null: offscreen) with owner as its
    // owner, and its 41 controls reporting to listener, each placed at the
    // port's value. The caller owns the frame and lets it go with
    // CFrame::forget after calling forgetControls. Null when the frame cannot
    // be made; a control that cannot be made is left out.
    CFrame* open(void* parentWindow, CFrameOwner* owner, CControlListener* listener);
    // The frame is going: the controls are no longer this panel's to touch.
    void forgetControls();

    // Moves the control(s) of parameter index to the port's value; for the
    // step count also recolours the step handles. Other indices do nothing.
    void applyParameter(int index);
    // A control of this panel changed its value: sends it to the port as the
    // parameter's host value. Controls tagged with no parameter are ignored.
    // The host may close the editor meanwhile: nothing of the panel is
    // touched after the port is called.
    void controlChanged(CControl* control);

    // The controls, null before open, after forgetControls and where one
    // could not be made.
    CVerticalSlider* getStepSlider(int step) const;
    COnOffButton* getLegatoButton(int step) const;
    COptionMenu* getStepMenu() const { return stepMenu; }
    COptionMenu* getNoteMenu() const { return noteMenu; }
    COnOffButton* getDeclickButton() const { return declickButton; }
    CVerticalSlider* getLevelSlider(int index) const; // 35, 36 or 37
    CParamDisplay* getLevelDisplay(int index) const;  // 35, 36 or 37
    CBitmap* getBackground() const { return backgroundBitmap; }
    CBitmap* getActiveHandle() const { return activeHandleBitmap; }
    CBitmap* getInactiveHandle() const { return inactiveHandleBitmap; }

    TarvokinPanel(const TarvokinPanel&) = delete;
    TarvokinPanel& operator=(const TarvokinPanel&) = delete;

private:
    void buildControls(CFrame* target, CControlListener* listener, CBitmap* legatoImages,
                       CBitmap* stepBackground, CBitmap* knob, CBitmap* declickImages);
    void recolourStepHandles(int stepCount);

    ParameterPort& port;
    CVerticalSlider* stepSlider[kNumSteps] = {};
    COnOffButton* legatoButton[kNumSteps] = {};
    CVerticalSlider* durationSlider = nullptr;
    CVerticalSlider* mixSlider = nullptr;
    CVerticalSlider* outputSlider = nullptr;
    CParamDisplay* durationDisplay = nullptr;
    CParamDisplay* mixDisplay = nullptr;
    CParamDisplay* outputDisplay = nullptr;
    COptionMenu* stepMenu = nullptr;
    COptionMenu* noteMenu = nullptr;
    COnOffButton* declickButton = nullptr;
    CBitmap* backgroundBitmap = nullptr;
    CBitmap* activeHandleBitmap = nullptr;
    CBitmap* inactiveHandleBitmap = nullptr;
};

// The number of steps for a host value of the step count: 1 + trunc(15 *
// value), limited to 0..17 (NaN gives 0), so that out-of-range values colour
// no handle or all of them.
int stepCountFor(float value);
