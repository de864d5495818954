// GTK's file chooser loads folders in the background once given a path; a
// test that answers it lets the load finish before the dialog goes, as it
// does while a user looks at it: destroyed mid-load it reports its own tree
// views gone.
#pragma once

#include <glib.h>
#include <wx/utils.h>

#include <chrono>

// The load is over once the main loop has had nothing to do for a while; on a
// busy machine the loader's next batch can take long to come, so the quiet
// spell is 50 ms and the wait ends only after ten seconds without one.
inline void SettleFileChooser() {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::seconds(10);
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < std::chrono::milliseconds(50) && Clock::now() < until) {
        if (g_main_context_iteration(nullptr, FALSE))
            quietSince = Clock::now();
        else
            wxMilliSleep(1);
    }
}
