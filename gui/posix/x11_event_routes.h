// The events of one of our X11 connections, kept per window. All the editor
// windows of a thread share that thread's connection, and so one event queue.
// An idle pass first moves what has arrived on the connection into the queue
// of the window each event belongs to (one table lookup per event, once), then
// takes only its own window's events: its cost follows its own events, however
// many other windows share the connection. Events of windows that are not
// registered (closed windows, notifications without a window) are dropped as
// they arrive.
//
// Threading: a connection's windows live on the thread that owns it, which is
// the one that files and takes their events. The mutex keeps the table whole
// should a window be closed elsewhere all the same; it is held only inside
// these calls, never across an Xlib call or a control's handler.
#pragma once

#include <X11/Xlib.h>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <unordered_map>

class X11WindowBackend;

namespace x11 {

class EventRoutes {
public:
    // Keeps window's events for it from now on. backend is null for a window
    // whose events a loop of its own reads (the pop-up list). False when out
    // of memory or when window is registered already.
    bool add(Window window, X11WindowBackend* backend);
    // Forgets window and drops the events still kept for it.
    void remove(Window window);

    // Keeps event for its window, or drops it when that is not registered.
    void file(const XEvent& event);
    // Takes window's oldest kept event, or, when type is not 0, its oldest
    // one of that type (the others stay in order). False when there is none.
    bool take(Window window, XEvent& event, int type = 0);
    // Takes an expose of an editor window (a backend was registered with it),
    // of the window noticed first to have one pending, and answers that
    // window's backend; null when no editor window has an expose pending.
    X11WindowBackend* takeAnyExpose(XEvent& event);
    // The backend registered with window; null for other windows.
    X11WindowBackend* backendOf(Window window) const;

private:
    struct Route {
        X11WindowBackend* backend = nullptr;
        std::deque<XEvent> pending;
        std::size_t exposes = 0; // pending exposes of an editor window
        // The window's one node of exposeOrder: kept here while no expose is
        // pending, moved into exposeOrder (no allocation) while one is.
        std::list<Window> exposeNode;
        std::list<Window>::iterator exposePlace;
    };

    // Notes that an expose of route was taken.
    void exposeTaken(Route& route);

    mutable std::mutex mutex;
    std::unordered_map<Window, Route> routes;
    // The editor windows with an expose pending, in the order noticed.
    std::list<Window> exposeOrder;
};

// Moves every event that has arrived on display (ours, with routes as its
// table) into routes, on the connection's thread. It makes no request and
// reads inside a trap of its own, since a read may find the connection lost.
void routeArrivedEvents(Display* display, EventRoutes& routes);

} // namespace x11
