// A dialog built on its first opening and shown again at each later one, for
// a dialog whose building keeps the window thread longer than a user should
// wait (the toolkit loads the pictures of every radio button anew for each
// dialog built). What the dialog shows is made fresh each time it opens, by
// its own handler of the dialog's start. It belongs to the window it was
// made over, and goes at the latest with its keeper.
#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

template <class Dialog>
class KeptDialog {
public:
    KeptDialog() = default;
    KeptDialog(const KeptDialog&) = delete;
    KeptDialog& operator=(const KeptDialog&) = delete;
    // What the dialog refers to may go with its keeper: the dialog goes first.
    ~KeptDialog() {
        Dialog* dialog = m_dialog.get();
        if (dialog && !dialog->IsModal() && !dialog->IsBeingDeleted()) delete dialog;
    }

    // The dialog, made by `make` (a new dialog) when there is none yet.
    template <class Make>
    Dialog& Get(Make&& make) {
        if (!m_dialog) m_dialog = make();
        return *m_dialog;
    }
    // Whether it runs now: it cannot be opened a second time over itself.
    bool IsOpen() const { return m_dialog && m_dialog->IsModal(); }

private:
    wxWeakRef<Dialog> m_dialog;
};
