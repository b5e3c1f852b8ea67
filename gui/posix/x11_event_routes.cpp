/*
 * Sorts a connection's events into per-window queues under one mutex: routeArrivedEvents files
 * each arrived event by its window, and take and takeAnyExpose hand them out. Each window with a
 * backend owns one list node, kept in exposeOrder while an expose is pending and in its own
 * exposeNode otherwise; splice moves it without invalidating exposePlace or allocating.
 */
#include "gui/posix/x11_event_routes.h"

#include "gui/posix/x11_connection.h"

#include <algorithm>

namespace x11 {

bool EventRoutes::add(Window window, X11WindowBackend* backend) {
    std::lock_guard lock(mutex);
    try {
        const auto [entry, added] = routes.try_emplace(window);
        if (!added) {
            return false;
        }
        // The node is allocated once, here; if that fails, the half-made route is erased before
        // the outer catch answers false.
        try {
            entry->second.exposeNode.push_back(window);
        } catch (...) {
            routes.erase(entry);
            throw;
        }
        entry->second.backend = backend;
        entry->second.exposePlace = entry->second.exposeNode.begin();
        return true;
    } catch (...) {
        return false;
    }
}

void EventRoutes::remove(Window window) {
    std::lock_guard lock(mutex);
    const auto found = routes.find(window);
    if (found == routes.end()) {
        return;
    }
    // Only while exposes are pending is the node in exposeOrder; otherwise it leaves with the
    // route.
    if (found->second.exposes > 0) {
        exposeOrder.erase(found->second.exposePlace);
    }
    routes.erase(found);
}

void EventRoutes::file(const XEvent& event) {
    std::lock_guard lock(mutex);
    const auto found = routes.find(event.xany.window);
    if (found == routes.end()) {
        return;
    }
    Route& route = found->second;
    try {
        route.pending.push_back(event);
    } catch (...) {
        return; // out of memory: the event is lost, as a full queue would lose it
    }
    // Only the step from 0 to 1 moves the node, so a window with three pending exposes is listed
    // once, where its first was noticed.
    if (event.type == Expose && route.backend != nullptr && ++route.exposes == 1) {
        exposeOrder.splice(exposeOrder.end(), route.exposeNode, route.exposePlace);
    }
}

void EventRoutes::exposeTaken(Route& route) {
    // A null backend was never counted; the node returns home when the last pending expose is
    // taken.
    if (route.backend != nullptr && --route.exposes == 0) {
        route.exposeNode.splice(route.exposeNode.end(), exposeOrder, route.exposePlace);
    }
}

bool EventRoutes::take(Window window, XEvent& event, int type) {
    std::lock_guard lock(mutex);
    const auto found = routes.find(window);
    if (found == routes.end()) {
        return false;
    }
    Route& route = found->second;
    // With type Expose and pending holding MotionNotify, Expose, ButtonPress, the Expose is taken
    // and the other two stay in order.
    const auto next =
        type == 0 ? route.pending.begin()
                  : std::find_if(route.pending.begin(), route.pending.end(),
                                 [type](const XEvent& pending) { return pending.type == type; });
    if (next == route.pending.end()) {
        return false;
    }
    event = *next;
    route.pending.erase(next);
    if (event.type == Expose) {
        exposeTaken(route);
    }
    return true;
}

X11WindowBackend* EventRoutes::takeAnyExpose(XEvent& event) {
    std::lock_guard lock(mutex);
    if (exposeOrder.empty()) {
        return nullptr;
    }
    // The front is the window waiting longest; remove takes a node out of exposeOrder before
    // erasing its route, so this lookup finds it.
    Route& route = routes.find(exposeOrder.front())->second;
    const auto expose = std::find_if(route.pending.begin(), route.pending.end(),
                                     [](const XEvent& pending) { return pending.type == Expose; });
    if (expose == route.pending.end()) {
        return nullptr; // not reached: a window in exposeOrder has an expose pending
    }
    event = *expose;
    route.pending.erase(expose);
    exposeTaken(route);
    return route.backend;
}

X11WindowBackend* EventRoutes::backendOf(Window window) const {
    std::lock_guard lock(mutex);
    const auto found = routes.find(window);
    return found != routes.end() ? found->second.backend : nullptr;
}

void routeArrivedEvents(Display* display, EventRoutes& routes) {
    // Reading sends nothing (no flush), so no answer is left to wait for.
    X11ErrorTrap trap(display, X11ErrorTrap::ReadingOnly{});
    // Only what is queued now: events that arrive meanwhile wait for the next
    // pass, so a steady stream cannot hold the caller.
    for (int queued = XEventsQueued(display, QueuedAfterReading); queued > 0; --queued) {
        XEvent event;
        XNextEvent(display, &event);
        routes.file(event);
    }
}

} // namespace x11
