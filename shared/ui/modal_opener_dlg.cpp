#include "shared/ui/modal_opener_dlg.h"

#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

CModalOpenerDialog::~CModalOpenerDialog() {
    if (m_modal) EndModal(wxID_CANCEL);
}

int CModalOpenerDialog::ShowModal() {
    const int hooked = wxModalDialogHook::CallEnter(this);
    if (hooked != wxID_NONE) return hooked;
    wxASSERT_MSG(!m_modal, "ShowModal() called twice");
    {
        // Only the windows open now take no input; those opened from here
        // later do.
        wxWindowDisabler others(this);
        for (wxWindow* window : wxTopLevelWindows) {
            if (window == this || window->IsEnabled()) continue;
            window->Bind(wxEVT_ACTIVATE, &CModalOpenerDialog::OnDisabledActivated, this);
            m_disabled.push_back(window);
        }
        wxGUIEventLoop loop;
        m_loop = &loop;
        m_modal = true;
        Show();
        // Unless showing it ended it already.
        if (m_modal) loop.Run();
        m_loop = nullptr;
        // Only those still there: one may have been destroyed meanwhile.
        for (wxWindow* window : m_disabled)
            if (wxTopLevelWindows.Find(window))
                window->Unbind(wxEVT_ACTIVATE, &CModalOpenerDialog::OnDisabledActivated, this);
        m_disabled.clear();
    }
    wxModalDialogHook::CallExit(this);
    return GetReturnCode();
}

void CModalOpenerDialog::OnDisabledActivated(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() || !m_modal) return;
    // After the activation is done; raising within it would be undone.
    CallAfter([this] {
        if (m_modal && IsShown()) Raise();
    });
}

void CModalOpenerDialog::EndModal(int returnCode) {
    SetReturnCode(returnCode);
    if (!m_modal) {
        wxFAIL_MSG("EndModal() without ShowModal()");
        return;
    }
    // Cleared first: hiding a modal dialog ends it.
    m_modal = false;
    if (m_loop && m_loop->IsRunning()) m_loop->Exit();
    Hide();
}

void ReturnFocusOnHide(wxWindow& window, wxWindow& opener) {
    window.Bind(wxEVT_SHOW, [&opener](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) return;
        // After the hiding is done; a call on the opener goes with it.
        opener.CallAfter([&opener] {
            if (opener.IsShown() && !opener.IsBeingDeleted()) opener.Raise();
        });
    });
}
