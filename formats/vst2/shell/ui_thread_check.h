// The host's editor calls must come from its user-interface thread: the one
// that opened the editor, until it closes it. A host that breaks the rule
// races the panel's controls and windows. Debug builds keep that thread and
// assert at each editor opcode; release builds keep and check nothing.
#pragma once

#include <atomic>
#include <cassert>
#include <thread>

class UiThreadCheck {
public:
    // The calling thread opened the editor: it is the UI thread from now on.
    void opened() {
#ifndef NDEBUG
        owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
#endif
    }
    // The editor is closed: any thread may open it next.
    void closed() {
#ifndef NDEBUG
        owner.store(std::thread::id{}, std::memory_order_relaxed);
#endif
    }

    // False only in a debug build, on a thread other than the one that opened
    // the editor while it is open.
    bool onUiThread() const {
        const std::thread::id ui = owner.load(std::memory_order_relaxed);
        return ui == std::thread::id{} || ui == std::this_thread::get_id();
    }

    // Debug builds stop here when an editor call comes from another thread.
    void expectUiThread() const {
        assert(onUiThread() && "editor call from a thread other than the one that opened it");
    }

private:
    std::atomic<std::thread::id> owner{};
};
