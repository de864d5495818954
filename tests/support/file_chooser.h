// GTK's file chooser loads folders in the background once given a path; a
// test that answers it lets the load finish before the dialog goes, as it
// does while a user looks at it: destroyed mid-load it reports its own tree
// views gone.
#pragma once

#include <glib.h>
#include <wx/utils.h>

#include <chrono>

inline void SettleFileChooser() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int quiet = 0;
    while (quiet < 20 && std::chrono::steady_clock::now() < until) {
        quiet = g_main_context_iteration(nullptr, FALSE) ? 0 : quiet + 1;
        if (quiet) wxMilliSleep(1);
    }
}
