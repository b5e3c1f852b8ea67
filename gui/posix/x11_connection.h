// The plug-in's own X11 connections: one per thread that drives editors,
// shared by every editor window that thread opens and reference-counted:
// opened by the thread's first window, closed after its last one. The host's
// connection is not available to a plug-in, so the windows, their events and
// the pointer queries all go through these.
//
// Threading: a host may drive each instance's editor from a thread of its
// own. Each thread's windows live on that thread's connection, so their
// requests, events and errors never meet another thread's. Each connection
// keeps its windows' events by window (x11_event_routes.h). The bookkeeping
// below is shared and guarded by one mutex, which is never held across an
// Xlib call (Xlib calls our error handlers from inside its own calls, and
// they take that mutex).
//
// Errors: an X protocol error (BadWindow when the host destroyed its window
// before closing the editor, for instance) must never reach the process-wide
// default handler, which exits. Every group of requests on a connection runs
// inside an X11ErrorTrap on its thread; while any trap is in force in the
// process, our handlers are installed (Xlib has only process-wide ones) and
// the host's are put back when the last trap ends. An error goes to the
// innermost trap of the calling thread for that connection; errors of other
// connections (the host's) go to the handler that was installed before. A
// lost connection (the X server went away) is an I/O error, whose
// process-wide handler exits unless it returns and the connection's exit
// handler returns too (libX11 1.7 and later). So first, before any request,
// the socket is checked for a hang-up and a connection found dead is never
// used again; should the server vanish in the middle of a request anyway, our
// I/O handler and the connection's exit handler return instead of exiting.
// With an older libX11 that last case still ends the process, as it does for
// the host.
#pragma once

#include <X11/Xlib.h>

class X11WindowBackend;

namespace x11 {

class EventRoutes;

// Opens the calling thread's connection (DISPLAY) or takes another reference
// to it. Null when there is no DISPLAY or the server cannot be reached.
Display* acquireDisplay();
// Gives back a reference taken with acquireDisplay (on any thread); the last
// one closes that connection.
void releaseDisplay(Display* display);
// The calling thread's open connection, or null.
Display* currentDisplay();
// False once that connection broke (or when it is not ours); a broken
// connection is only ever closed.
bool displayUsable(Display* display);

// Installs our handlers while any trap is in force (nesting is allowed).
// Errors of display on this thread are recorded here.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    // Around reading events alone, which sends no request: the handlers are
    // in force (a read may find the connection lost), and the end waits for
    // nothing, since every request of ours was waited for by its own trap.
    struct ReadingOnly {};
    X11ErrorTrap(Display* display, ReadingOnly);
    // Waits for every answer of the requests made so far, then restores.
    ~X11ErrorTrap();

    // Waits for the server (XSync) and answers whether any request failed.
    bool failed();
    // The last error's code and resource (after failed()).
    int errorCode() const { return lastError; }
    XID errorResource() const { return lastResource; }
    // The display was closed inside the trap: skip the final sync.
    void forget() { display = nullptr; }

    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

private:
    friend int trapErrors(Display*, XErrorEvent*);
    friend int trapIoErrors(Display*);
    // The calling thread's innermost trap for display, or null.
    static X11ErrorTrap* watching(const Display* display);

    Display* display;
    Display* watched; // stays set after forget(), for errors while closing
    X11ErrorTrap* outer;
    bool waitAtEnd = true;
    int lastError = 0;
    XID lastResource = 0;
    bool anyError = false;
};

// The windows and pending events of display, one of our connections (null
// for any other). They stay while the caller holds its reference.
EventRoutes* eventRoutes(Display* display);
// The editor window of the calling thread's connection with this id, or null.
X11WindowBackend* backendOf(Window window);

} // namespace x11
