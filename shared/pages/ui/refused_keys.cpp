#include "shared/pages/ui/refused_keys.h"

#include <utility>

#include "shared/ui/wx_text.h"

void CRefusedKeys::Watch(wxTextCtrl* edit) {
    if (edit != nullptr) edit->Bind(wxEVT_KEY_DOWN, &CRefusedKeys::OnKeyDown, this);
}

void CRefusedKeys::OnKeyDown(wxKeyEvent& event) {
    event.Skip();
    m_edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (m_edit == nullptr) return;
    m_edit->GetSelection(&m_from, &m_to);
    m_caret = m_edit->GetInsertionPoint();
}

void CRefusedKeys::Show(wxTextCtrl* edit, const std::string& before, const std::string& typed,
                        const std::string& kept) {
    // The key is spent by this change, whatever the filter made of it.
    wxTextCtrl* const keyedIn = std::exchange(m_edit, nullptr);
    if (kept == typed) return;
    edit->ChangeValue(Wx(kept));
    if (kept == before && keyedIn == edit) {
        // SetSelection puts the caret at its first position: the caret goes
        // back to the end of the selection the user had it at.
        if (m_caret == m_to)
            edit->SetSelection(m_to, m_from);
        else
            edit->SetSelection(m_from, m_to);
    } else
        edit->SetInsertionPointEnd();
}
