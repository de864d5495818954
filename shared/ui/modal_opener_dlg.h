// A dialog that is modal toward the windows that were open when it opened,
// while the windows it opens beside or over itself take the pointer and the
// keys. The toolkit's own modality gives input to the modal window alone, so a
// window opened beside a modal dialog (a graph beside a monitor window, a
// number pad beside a group dialog) would ignore the user. This one instead
// disables the other windows for as long as it runs: each window then takes
// its own input, and Escape acts on the window that has the focus. Dialogs
// run modally over any of them block them all, as usual.
#pragma once

#include <wx/dialog.h>

#include <vector>

class wxGUIEventLoop;

class CModalOpenerDialog : public wxDialog {
public:
    ~CModalOpenerDialog() override;

    // As wxDialog's, modal hooks included.
    int ShowModal() override;
    void EndModal(int returnCode) override;
    bool IsModal() const override { return m_modal; }

private:
    // A window disabled by this one that the window manager activates (its
    // focus fallback when a message over this dialog goes) hands the
    // activation back to this dialog, which would otherwise take no keys.
    void OnDisabledActivated(wxActivateEvent& event);

    wxGUIEventLoop* m_loop = nullptr;
    bool m_modal = false;
    std::vector<wxWindow*> m_disabled;
};

// For a window that opens beside (or over) `opener`: whenever it is hidden
// while the opener is still shown, the opener is raised and takes the focus
// back, so that the user's next key goes to it rather than to a window that
// takes no input. Call once, when the window is made.
void ReturnFocusOnHide(wxWindow& window, wxWindow& opener);
