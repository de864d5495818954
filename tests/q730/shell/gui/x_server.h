// What the X server of a GUI test shows, as the window manager keeps it: the
// window with the focus and the stacking order of the top-level windows.
// Apart from the other test files, so that Xlib's macros stay out of them.
#pragma once

#include <string>

// True once a window manager runs on the display ($DISPLAY).
bool WindowManagerRunning();

struct FocusedWindow {
    bool found = false;    // a window has the focus
    std::string title;     // its title (UTF-8)
    bool topmost = false;  // no other managed window is stacked above it
};
FocusedWindow WindowWithFocus();
