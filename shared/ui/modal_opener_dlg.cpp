#include "shared/ui/modal_opener_dlg.h"

#include <wx/app.h>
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
    // However the run ends, an exception out of a handler included, the
    // dialog leaves the modal state, the other windows take input again and
    // the hooks hear of the end.
    struct Leave {
        CModalOpenerDialog& dialog;
        ~Leave() {
            dialog.LeaveModal();
            wxModalDialogHook::CallExit(&dialog);
        }
    } leave{*this};
    // Only the windows open now take no input; those opened from here later
    // do. Made after `leave`, it gives them input back before the hooks hear.
    wxWindowDisabler others(this);
    WatchOthers();
    wxGUIEventLoop loop;
    m_modal = true;
    Show();
    // Unless showing it ended it already; from here on until the loop
    // returns, an end schedules the loop's exit.
    if (m_modal) {
        m_loop = &loop;
        loop.Run();
    }
    return GetReturnCode();
}

void CModalOpenerDialog::WatchOthers() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window == this || window->IsEnabled()) continue;
        window->Bind(wxEVT_ACTIVATE, &CModalOpenerDialog::OnDisabledActivated, this);
        m_disabled.push_back(window);
    }
    wxWindow* program = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (program && program != this) {
        m_program = program;
        program->Bind(wxEVT_CLOSE_WINDOW, &CModalOpenerDialog::OnProgramClosing, this);
    }
}

void CModalOpenerDialog::LeaveModal() {
    m_loop = nullptr;
    // Still modal only when an exception left the loop.
    if (m_modal) {
        m_modal = false;
        Hide();
    }
    // Only those still there: one may have been destroyed meanwhile.
    for (wxWindow* window : m_disabled)
        if (wxTopLevelWindows.Find(window))
            window->Unbind(wxEVT_ACTIVATE, &CModalOpenerDialog::OnDisabledActivated, this);
    m_disabled.clear();
    wxWindow* program = m_program;
    m_program = nullptr;
    if (!program) return;
    program->Unbind(wxEVT_CLOSE_WINDOW, &CModalOpenerDialog::OnProgramClosing, this);
    if (m_closing == Closing::None) return;
    // Now that this loop has returned, the program's window closes as it was asked to.
    const bool force = m_closing == Closing::Forced;
    m_closing = Closing::None;
    program->CallAfter([program, force] { program->Close(force); });
}

void CModalOpenerDialog::OnProgramClosing(wxCloseEvent& event) {
    if (!m_modal) {
        event.Skip();
        return;
    }
    // The program's window would go, and this window with it, while this
    // window's loop still runs: this window ends first, and the window closes
    // once the loop has returned.
    m_closing = event.CanVeto() ? Closing::Asked : Closing::Forced;
    if (event.CanVeto()) event.Veto();
    EndModal(wxID_CANCEL);
}

void CModalOpenerDialog::OnDisabledActivated(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() || !m_modal) return;
    RaiseAfterEvent(*this);
}

void CModalOpenerDialog::EndModal(int returnCode) {
    SetReturnCode(returnCode);
    if (!m_modal) {
        wxFAIL_MSG("EndModal() without ShowModal()");
        return;
    }
    // Cleared first: hiding a modal dialog ends it.
    m_modal = false;
    // The loop ends once the loops run above it have ended, so that a dialog
    // ended while another one runs over it still returns.
    if (m_loop) m_loop->ScheduleExit();
    Hide();
}

wxWindow* BesideParent(wxWindow& opener) {
    wxWindow* root = &opener;
    while (root->GetParent()) root = root->GetParent();
    return root;
}

void HandToOpener(wxWindow& window, wxWindow& opener) {
    if (window.GetParent() == &opener) return;
    if (wxWindow* parent = window.GetParent()) parent->RemoveChild(&window);
    opener.AddChild(&window);
}

void EndAndDestroy(wxWindow* window) {
    if (window == nullptr) return;
    // Its own beside windows first: their work may reach into it.
    EndWindowsBeside(*window);
    if (auto* work = dynamic_cast<CWindowWork*>(window)) work->EndWork();
    // Destroyed now rather than at the next idle time: a top-level window
    // destroyed later would go while its opener is being destroyed.
    delete window;
}

void EndWindowsBeside(wxWindow& opener) {
    // Ending one may end another (its own opener's list changes): the
    // children are taken one at a time while any is left.
    for (;;) {
        wxWindow* beside = nullptr;
        for (wxWindow* child : opener.GetChildren()) {
            if (child->IsTopLevel()) {
                beside = child;
                break;
            }
        }
        if (beside == nullptr) return;
        EndAndDestroy(beside);
    }
}
