#include "gui/posix/x11_connection.h"

#include "gui/posix/x11_event_routes.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace x11 {

int trapErrors(Display* display, XErrorEvent* error);
int trapIoErrors(Display* display);

namespace {

struct Connection {
    Display* display = nullptr;
    std::thread::id thread; // the thread whose editors use it
    int references = 0;
    std::atomic<bool> broken{false};
    EventRoutes routes; // its windows and their events
};

// Every connection of the process. The mutex is never held across an Xlib
// call.
struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> connections;
};

Registry& registry() {
    static Registry state;
    return state;
}

Connection* connectionOfLocked(Registry& r, const Display* display) {
    for (const auto& connection : r.connections) {
        if (connection->display == display) {
            return connection.get();
        }
    }
    return nullptr;
}

Connection* ownConnectionLocked(Registry& r) {
    const std::thread::id self = std::this_thread::get_id();
    for (const auto& connection : r.connections) {
        if (connection->thread == self) {
            return connection.get();
        }
    }
    return nullptr;
}

// Marks display broken when it is one of ours; false when it is not ours.
bool noteBrokenIfOurs(const Display* display) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Connection* connection = connectionOfLocked(r, display);
    if (connection != nullptr) {
        connection->broken = true;
    }
    return connection != nullptr;
}

bool isOurs(const Display* display) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return connectionOfLocked(r, display) != nullptr;
}

// Our handlers are installed while any trap is in force on any thread; the
// host's come back with the last one. Calls read the host's from atomics.
struct Handlers {
    std::mutex mutex;
    int traps = 0;
    XErrorHandler hostError = nullptr;
    XIOErrorHandler hostIo = nullptr;
};

Handlers& handlers() {
    static Handlers state;
    return state;
}

std::atomic<XErrorHandler> hostErrorHandler{nullptr};
std::atomic<XIOErrorHandler> hostIoHandler{nullptr};

// The calling thread's innermost trap; traps nest on each thread.
thread_local X11ErrorTrap* innermostTrap = nullptr;

void installHandlers() {
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    if (h.traps++ > 0) {
        return;
    }
    h.hostError = XSetErrorHandler(&trapErrors);
    h.hostIo = XSetIOErrorHandler(&trapIoErrors);
    hostErrorHandler = h.hostError;
    hostIoHandler = h.hostIo;
}

void restoreHandlers() {
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    if (--h.traps > 0) {
        return;
    }
    // A handler the host installed meanwhile stays in place.
    if (const XErrorHandler current = XSetErrorHandler(h.hostError); current != &trapErrors) {
        XSetErrorHandler(current);
    }
    if (const XIOErrorHandler current = XSetIOErrorHandler(h.hostIo); current != &trapIoErrors) {
        XSetIOErrorHandler(current);
    }
}

// Instead of the default exit after an I/O error on our own connection:
// remember that it is gone. Xlib then returns from the failing call and every
// later use of the connection is skipped by the windows.
void connectionLost(Display* /*display*/, void* data) {
    static_cast<Connection*>(data)->broken = true;
}

// True when the server closed the connection: the socket reports a hang-up,
// or it is readable and holds no bytes. Checked before our requests so that
// Xlib's I/O error path is not even entered in the usual case.
bool serverHungUp(Display* display) {
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    if (poll(&socket, 1, 0) <= 0) {
        return false;
    }
    if (socket.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        return true;
    }
    char byte = 0;
    return recv(socket.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace

// The I/O error handler while a trap is in force: a broken connection of ours
// is noted and the call returns (the exit handler set on our connection does
// not exit); any other connection goes to the host's handler.
int trapIoErrors(Display* display) {
    if (noteBrokenIfOurs(display) || X11ErrorTrap::watching(display) != nullptr) {
        return 0;
    }
    const XIOErrorHandler host = hostIoHandler.load();
    return host != nullptr ? host(display) : 0;
}

// An error of one of our connections goes to the calling thread's trap for
// it (there is one: every request of ours is made inside one) and never
// further; the host's connection keeps its own handler.
int trapErrors(Display* display, XErrorEvent* error) {
    if (X11ErrorTrap* trap = X11ErrorTrap::watching(display)) {
        trap->anyError = true;
        trap->lastError = error->error_code;
        trap->lastResource = error->resourceid;
        return 0;
    }
    if (isOurs(display)) {
        return 0;
    }
    const XErrorHandler host = hostErrorHandler.load();
    return host != nullptr ? host(display, error) : 0;
}

X11ErrorTrap* X11ErrorTrap::watching(const Display* display) {
    for (X11ErrorTrap* trap = innermostTrap; trap != nullptr; trap = trap->outer) {
        if (trap->watched == display) {
            return trap;
        }
    }
    return nullptr;
}

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display(display), watched(display), outer(innermostTrap) {
    installHandlers();
    innermostTrap = this;
}

X11ErrorTrap::X11ErrorTrap(Display* display, ReadingOnly) : X11ErrorTrap(display) {
    waitAtEnd = false;
}

X11ErrorTrap::~X11ErrorTrap() {
    if (waitAtEnd && display != nullptr && displayUsable(display)) {
        XSync(display, False);
    }
    innermostTrap = outer;
    restoreHandlers();
}

bool X11ErrorTrap::failed() {
    if (display == nullptr) {
        return true;
    }
    if (displayUsable(display)) {
        XSync(display, False);
    }
    return anyError || !displayUsable(display);
}

Display* acquireDisplay() {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        if (Connection* own = ownConnectionLocked(r)) {
            ++own->references;
            return own->display;
        }
    }
    // Opened without the lock: Xlib takes its own locks in there.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    try {
        auto connection = std::make_unique<Connection>();
        connection->display = display;
        connection->thread = std::this_thread::get_id();
        connection->references = 1;
        XSetIOErrorExitHandler(display, &connectionLost, connection.get());
        std::lock_guard lock(r.mutex);
        r.connections.push_back(std::move(connection));
        return display;
    } catch (...) {
        XCloseDisplay(display);
        return nullptr;
    }
}

void releaseDisplay(Display* display) {
    Registry& r = registry();
    std::unique_ptr<Connection> closing;
    {
        std::lock_guard lock(r.mutex);
        auto found = std::find_if(r.connections.begin(), r.connections.end(),
                                  [display](const auto& c) { return c->display == display; });
        if (found == r.connections.end() || --(*found)->references > 0) {
            return;
        }
        closing = std::move(*found);
        r.connections.erase(found);
    }
    // Closing syncs with the server: a connection that broke meanwhile must
    // not reach the process-wide I/O error handler (the trap's returns, and
    // so does the connection's exit handler, which still has its record).
    X11ErrorTrap trap(display);
    XCloseDisplay(display);
    trap.forget();
}

Display* currentDisplay() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const Connection* own = ownConnectionLocked(r);
    return own != nullptr ? own->display : nullptr;
}

bool displayUsable(Display* display) {
    Connection* connection = nullptr;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        connection = connectionOfLocked(r, display);
    }
    // The caller holds a reference, so the record stays while it is used.
    if (connection == nullptr || connection->broken) {
        return false;
    }
    if (serverHungUp(display)) {
        connection->broken = true;
    }
    return !connection->broken;
}

EventRoutes* eventRoutes(Display* display) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Connection* connection = connectionOfLocked(r, display);
    return connection != nullptr ? &connection->routes : nullptr;
}

X11WindowBackend* backendOf(Window window) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const Connection* own = ownConnectionLocked(r);
    return own != nullptr ? own->routes.backendOf(window) : nullptr;
}

} // namespace x11
