// A dialog that is modal toward the windows that were open when it opened,
// while the windows it opens beside or over itself take the pointer and the
// keys. The toolkit's own modality gives input to the modal window alone, so a
// window opened beside a modal dialog (a graph beside a monitor window, a
// number pad beside a group dialog) would ignore the user. This one instead
// disables the other windows for as long as it runs: each window then takes
// its own input, and Escape acts on the window that has the focus. Dialogs
// run modally over any of them block them all, as usual. However its run
// ends (ended while another modal window runs over it, an exception out of
// its loop, the program's window closing), ShowModal returns once the loops
// above it have, and the windows it disabled take input again.
#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <vector>

#include "shared/ui/top_windows.h"

class wxGUIEventLoop;

class CModalOpenerDialog : public wxDialog {
public:
    ~CModalOpenerDialog() override;

    // As wxDialog's, modal hooks included.
    int ShowModal() override;
    void EndModal(int returnCode) override;
    bool IsModal() const override { return m_modal; }

private:
    // Binds the windows that this one disables and the program's window.
    void WatchOthers();
    // Undoes what ShowModal set up, however its loop ended.
    void LeaveModal();
    // The program's window asked to close (the program ending) while this
    // one is modal: this one ends first, and the window closes after.
    void OnProgramClosing(wxCloseEvent& event);
    // A window disabled by this one that the window manager activates (its
    // focus fallback when a message over this dialog goes) hands the
    // activation back to this dialog, which would otherwise take no keys.
    void OnDisabledActivated(wxActivateEvent& event);

    wxGUIEventLoop* m_loop = nullptr;
    bool m_modal = false;
    std::vector<wxWindow*> m_disabled;
    // The program's window, watched for its close while this one is modal.
    wxWeakRef<wxWindow> m_program;
    enum class Closing { None, Asked, Forced } m_closing = Closing::None;
};

// A window with work of its own on another thread (a poller, a recording)
// whose jobs reach into the window. The work ends while the whole window still
// stands: when its own modal run ends, and when the window that opened it
// beside itself ends it (EndWindowsBeside) before destroying it. Its
// destructor then finds nothing running, so no destructor waits for a worker,
// nor handles events while a window is half gone.
class CWindowWork {
public:
    // Ends the work for good (the windows are answered while a worker in the
    // middle of an exchange finishes); the window is about to be destroyed.
    virtual void EndWork() = 0;

protected:
    ~CWindowWork() = default;
};

// Ends the work of every window opened beside `opener` (its top-level
// children) and of the windows they opened in turn, then destroys them, at
// once: none outlives the opener's end, and none goes while its opener is
// half gone.
void EndWindowsBeside(wxWindow& opener);
// The same for one such window; null does nothing.
void EndAndDestroy(wxWindow* window);

// Makes a window that opens beside `opener` and lets the one the user clicks
// come to the front. The window manager keeps a window in front of the window
// it was made with, so an opener clicked would stay covered: `make` makes the
// window with BesideParent(opener) as its parent, and HandToOpener then hands
// it to the opener, which it goes with and among whose children it is found.
// Returns what `make` made.
//
// The parent such a window is made with: the window at the root of the
// opener's parents (the main window).
wxWindow* BesideParent(wxWindow& opener);
// Moves `window` from its parent's children to the opener's.
void HandToOpener(wxWindow& window, wxWindow& opener);
template <class Make>
auto MakeBeside(wxWindow& opener, Make make) {
    auto* window = make(BesideParent(opener));
    HandToOpener(*window, opener);
    return window;
}

// The window of the class Window that `opener` opened, shown again; the first
// time one made by MakeBeside with `make`, placed beside the opener
// (PlaceBesideMovingOpener, moved by `offset`) and giving the focus back to
// the opener when hidden. Raised either way.
template <class Window, class Make>
Window* ShowOnceBeside(wxWindow& opener, Make make, wxPoint offset = {}) {
    Window* window = ChildWindowOf<Window>(opener);
    if (!window) {
        window = MakeBeside(opener, make);
        PlaceBesideMovingOpener(*window, opener, offset);
        ReturnFocusOnHide(*window, opener);
    }
    window->Show();
    window->Raise();
    return window;
}
