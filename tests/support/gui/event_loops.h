// Event loops of the program's kind, run by GUI tests and benchmarks where
// the program would run its main loop: a command started from one runs as a
// menu command runs for a user, with the windows handed their events during
// its waits (unlike a test's yield).
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

#include "support/gui/test_end.h"

// Runs `work` from an event loop of its own, as the program runs a menu
// command from its main loop; returns once `work` has.
inline void FromLoop(const std::function<void()>& work) {
    wxGUIEventLoop loop;
    wxTheApp->CallAfter([&] {
        work();
        loop.Exit();
    });
    loop.Run();
}

// Runs an event loop until `done` holds, or for `limit`; false when `done`
// did not come, or at once when the test is ending. `done` is asked, and
// the loop ended, only while this loop is the one running (not a modal
// dialog's inside it).
inline bool RunLoopFor(const std::function<bool()>& done, std::chrono::steady_clock::duration limit) {
    wxGUIEventLoop loop;
    const auto until = std::chrono::steady_clock::now() + limit;
    bool met = false;
    struct Check : wxTimer {
        std::function<void()> tick;
        void Notify() override { tick(); }
    } check;
    check.tick = [&] {
        if (!loop.IsRunning()) return;
        met = done();
        if (met || std::chrono::steady_clock::now() > until || test_end::Ending()) loop.Exit();
    };
    if (test_end::EndsHere()) return false;
    check.Start(10);
    loop.Run();
    check.Stop();
    return met && !test_end::EndsHere();
}
