/*
 * Answers window manager and focus queries through user_input, keeping no state.
 */
#include "x_server.h"

#include "support/gui/user_input.h"

bool WindowManagerRunning() {
    return user_input::WindowManagerRuns();
}

FocusedWindow WindowWithFocus() {
    const user_input::ActiveWindow active = user_input::Active();
    // Positional: keep the order of FocusedWindow's fields.
    return {active.found, active.title, active.topmost};
}
