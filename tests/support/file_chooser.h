// GTK's file chooser loads folders in the background once given a path; a
// test that answers it lets the load finish before the dialog goes, as it
// does while a user looks at it: destroyed mid-load it reports its own tree
// views gone.
#pragma once

#include <glib.h>
#include <wx/utils.h>

#include <chrono>

// The load is over once the main loop has had nothing to do for a while; on a
// busy machine of two cores the loader's thread can wait long for its turn
// before its next batch comes, so the quiet spell is 250 ms and the wait ends
// only after twenty seconds without one.
inline void SettleFileChooser() {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::seconds(20);
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < std::chrono::milliseconds(250) && Clock::now() < until) {
        if (g_main_context_iteration(nullptr, FALSE))
            quietSince = Clock::now();
        else
            wxMilliSleep(1);
    }
}
