// Where the program's windows appear under a window manager, and how they take
// the keyboard. The main window is on screen before the start-up shows any
// message; every dialog belongs to the window the user acted in (the main
// window, or a window over it), is raised and takes the focus; a dialog shown
// before the main window stays on top of other windows, centred on the screen.
#pragma once

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <functional>

// The window a dialog shown now belongs to, so that it opens above the window
// the user acted in, active and taking the keys: the program's active window
// when it can hold a dialog (shown, enabled, not a passing window such as the
// progress window) and is the topmost modal window or was opened from it
// (a window beside it); else the topmost modal window; else the top-level
// window of `owner`; else the main window once it is shown; else none.
// `owner` is the window the caller would have the dialog belong to.
wxWindow* DialogParent(wxWindow* owner = nullptr);

// The work area (the screen less the window manager's panels) of the screen
// that shows `window`, or of the first screen when none does.
wxRect WorkAreaOf(const wxWindow& window);

// Readies a dialog made with its parent (DialogParent() when the caller has
// none): without a parent it stays on top of other windows; each time it is
// shown it is raised and takes the focus.
void PrepareDialog(wxDialog* dialog);

// Each time the window is shown, once it is mapped, it is raised and takes
// the focus: a window manager may have given the focus to a window mapped
// after it, or left it with the window that opened it.
void RaiseWhenShown(wxTopLevelWindow* window);

// Raises `window` once the toolkit is done with the event at hand, if it is
// still shown then: a raise within an activation or a map would be undone.
void RaiseAfterEvent(wxWindow& window);

// For a window that opens beside (or over) `opener`: whenever it is hidden
// while the opener is still shown, the opener is raised and takes the focus
// back, so that the user's next key goes to it rather than to a window that
// takes no input. Call once, when the window is made.
void ReturnFocusOnHide(wxWindow& window, wxWindow& opener);

// Marks a part of a live window that stays in sight and reachable (a run or
// stop button, a station choice, a field, the readings): a window placed
// beside its window covers none of it where the screen lets it, else the
// least of it.
void KeepInSight(wxWindow& control);

// Marks a part of `control` as kept in sight: `part` gives where it is on
// the screen (a control may show more than what the user reads or presses).
void KeepPartInSight(wxWindow& control, std::function<wxRect(const wxWindow&)> part);

// Marks the tabs of `tabs` as a control kept in sight.
void KeepTabsInSight(wxBookCtrlBase& tabs);

// Where the tabs of `tabs` are on the screen, from the first to the last (not
// the empty rest of their row).
wxRect TabsOnScreen(const wxBookCtrlBase& tabs);

// Lets a window placed beside another be made smaller than its minimum, down
// to `floor` (its outer size), where the screen leaves it no place at its
// minimum that covers no control of the windows it opens beside. Placed
// again, it takes as much room as a new place has, up to its minimum at least
// (the minimum it has now). Called again, the floor given last holds.
void LetShrinkBeside(wxTopLevelWindow& window, wxSize floor);

// Lets `window` lay itself out narrower (and taller) by `narrow`, called
// once: where it would lie over the window it opens beside, or a window
// opening beside it over it, it takes that layout before they are placed,
// so that they may stand apart.
void LetNarrowBeside(wxTopLevelWindow& window, std::function<void()> narrow);

// Places `window` beside `opener`, which may move and narrow for it, as
// PlaceBeside (shared/base/window_placement.h) decides: on the opener's right
// where the screen has room, moved by `offset`, else where it covers neither
// the opener nor the windows already shown beside it or shown before it (the
// windows the opener was itself opened beside, in turn); never over the main
// window's menu bar and tool bars nor, where the screen lets it, over a
// control kept in sight or the title bar of the opener and those windows, so that each can still be
// brought forward where the screen cannot hold them all apart (the opener
// and the windows beside it do not move over those bars either). While the
// main window takes no input (a window runs modally over it), its bars give
// way where the screen has no other room.
void PlaceBesideMovingOpener(wxTopLevelWindow& window, wxWindow& opener, wxPoint offset = {});

// For a window opened over the main window from its menus or tool bar: each
// time it is shown, once the window manager has placed it (which places a
// large modal dialog as it sees fit, whatever place the program asked), it
// moves where PlaceBeside decides with the main window's bars as its opener,
// which stays: on their right where the screen has room, else in the free
// place nearest them, below them; never over them. Call once, when the window
// is made.
void PlaceUnderMainBars(wxTopLevelWindow& window);

// The top-level child of `opener` of the class Window (shown or hidden), or null.
template <class Window>
Window* ChildWindowOf(const wxWindow& opener) {
    for (wxWindow* child : opener.GetChildren())
        if (auto* found = dynamic_cast<Window*>(child); found && found->IsTopLevel()) return found;
    return nullptr;
}

// The text with line breaks put in so that a box `chrome` pixels wider than
// the text, in `font`, stays within the message box width of the screen of
// `window` (the first screen without one): a long message stands on several
// lines instead of one cut at both ends of the screen.
wxString WrapMessage(const wxString& text, const wxWindow* window, const wxFont& font, int chrome);

// Centres a dialog on its parent, or on the screen when it has none.
void CentreDialog(wxDialog* dialog);

// Enter presses the dialog's default button wherever the focus is, except on
// another button (which Enter presses itself). A drop-down list would
// otherwise open on Enter.
void EnterPressesDefaultButton(wxDialog* dialog);

// A message box with the program's name (or the caption given) as its
// caption, over the window DialogParent(parent) gives (on top of other
// windows before the main window is shown), wide enough for its whole
// caption; wxMessageBox's style and answers (wxOK, wxYES, wxNO, wxCANCEL).
int ShowMessageBox(const wxString& text, long style, wxWindow* parent = nullptr,
                   const wxString& caption = wxString());

// Shows the main window maximised and returns once it is on screen at its
// size, so that a dialog shown next is stacked above it and centred on it. The menu bar joins the window once
// it is on screen: until the window manager has told the size of the window's frame, the toolkit lays a first
// window out at a width of 2 pixels, which the menu titles do not fit (a Gtk-CRITICAL on every start).
// It is shown first at three quarters of the work area, centred, the size the window manager gives it
// back when the user un-maximises it.
void ShowMaximised(wxFrame* frame);
