// Showing a frame that has a menu bar. wxGTK puts off showing a new frame
// until the window manager has told it the size of its borders, and when it
// does show it, lays the frame out once at two pixels' width: a menu bar,
// which cannot be narrower than its titles, would be asked to fit into that
// (GTK answers with a critical message about a negative allocation). The menu
// bar stays hidden until the frame is on screen at its own size.
#pragma once

class wxFrame;

// Hides the frame's menu bar until the frame is next shown; then, once the
// toolkit has placed it, the menu bar comes back and the frame lays itself
// out again. Call it just before showing a hidden frame.
void KeepMenusHiddenUntilShown(wxFrame* frame);
