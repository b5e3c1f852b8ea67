/*
 * Provides the X11 parent window. libX11 is opened with dlopen and each function is looked up by
 * name when called, so the validator starts without any X library. When a step fails, the handle
 * stays null and the caller's note says why.
 */
#include "validator/parent_window.h"

#include <cstdlib>
#include <dlfcn.h>

namespace validator {
namespace {

// The few Xlib entry points used, with the types reduced to what is passed.
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultRoot = unsigned long (*)(void*);
using CreateSimpleWindow = unsigned long (*)(void*, unsigned long, int, int, unsigned, unsigned,
                                             unsigned, unsigned long, unsigned long);
using WindowCall = int (*)(void*, unsigned long);
using DisplayCall = int (*)(void*);
using Sync = int (*)(void*, int);

template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

ParentWindow::ParentWindow(bool wanted, std::string* note) {
    if (!wanted) {
        return;
    }
    // From here on, `note` must point to a string, because each early return writes to it.
    if (std::getenv("DISPLAY") == nullptr) {
        *note = "--editor-window without DISPLAY: using a null parent";
        return;
    }
    xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) {
        *note = "libX11.so.6 not found: using a null parent";
        return;
    }
    xDisplay = symbol<OpenDisplay>(xlib, "XOpenDisplay")(nullptr);
    if (xDisplay == nullptr) {
        *note = "cannot open the X display: using a null parent";
        return;
    }
    const unsigned long root = symbol<DefaultRoot>(xlib, "XDefaultRootWindow")(xDisplay);
    // The window is 800 by 600 at the root's origin, with no border and colour values of 0.
    xWindow = symbol<CreateSimpleWindow>(xlib, "XCreateSimpleWindow")(xDisplay, root, 0, 0, 800,
                                                                      600, 0, 0, 0);
    symbol<WindowCall>(xlib, "XMapWindow")(xDisplay, xWindow);
    symbol<DisplayCall>(xlib, "XFlush")(xDisplay);
    sync();
    // The handle is set only at the end, so every early return above leaves it null.
    windowHandle = reinterpret_cast<void*>(xWindow);
}

ParentWindow::~ParentWindow() {
    // The window and display are released only when the display was opened.
    if (xDisplay != nullptr) {
        if (xWindow != 0) {
            symbol<WindowCall>(xlib, "XDestroyWindow")(xDisplay, xWindow);
        }
        symbol<CloseDisplay>(xlib, "XCloseDisplay")(xDisplay);
    }
    // The library stays loaded: the plug-in's own Xlib use may share it.
}

void ParentWindow::sync() {
    if (xDisplay != nullptr) {
        symbol<Sync>(xlib, "XSync")(xDisplay, 0);
    }
}

} // namespace validator
