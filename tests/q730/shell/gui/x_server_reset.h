// An X server that the test command keeps for a slot of its tests, brought
// back before each test to what a fresh one shows: the tests that ran on it
// before leave nothing a test could see. Apart from the other test files, so
// that Xlib's macros stay out of them.
#pragma once

#include <string>

struct ServerReset {
    bool done = false;
    bool otherScreen = false;  // not done as its screen is not the one wanted
    std::string error;         // what went wrong when not done
};

// Connects to the display and brings it back to what a fresh Xvfb with
// openbox on it shows: no client but the window manager, no key or button
// held, no lock modifier on, the pointer at the screen's centre, the focus on
// the window manager's own window as openbox leaves it when nothing is shown,
// no root window property that the fresh server had not, the screen saver's
// time started anew. Not done when the server does not answer, when its
// screen is not `screen` ("1600x1000x24") or when the window manager does not
// run on it. Blocks on the server: run it where a hang can be ended
// (PrivateXServer runs it in a child process with a time limit).
ServerReset ResetServer(const std::string& display, const std::string& screen);
