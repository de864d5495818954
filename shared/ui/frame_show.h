// A top-level window's first show under wxGTK. Until the window manager has
// told the size of the borders of a kind of window not shown before, the
// toolkit guesses them. A window given its outer size (SetSize, Fit) is then
// laid out too small: a frame's first show is put off until the borders are
// known, meanwhile laid out at a width of two pixels and at the toolkit's
// least size, and a dialog's client area comes out short by the title bar
// once they are known. What is laid out in too little room makes GTK
// complain: a menu bar (a critical message about a negative allocation), the
// panes of a status bar (pixman's invalid rectangle when a pane's text is
// set), a bar of buttons (a negative content height). A window whose client
// size was set is shown at once at that size, the borders added around it.
#pragma once

#include <wx/gdicmn.h>

class wxFrame;
class wxTopLevelWindow;

// Gives a hidden window the client size it is to be shown at.
void SetShownClientSize(wxTopLevelWindow* window, const wxSize& clientSize);

// Sizes a window's client area to what its sizer needs (wxWindow::Fit would
// size the whole window, borders guessed).
void FitClientArea(wxTopLevelWindow* window);

// Hides the frame's menu bar until the frame is next shown; then, once the
// toolkit has placed it, the menu bar comes back and the frame lays itself
// out again. Call it just before showing a hidden frame.
void KeepMenusHiddenUntilShown(wxFrame* frame);
