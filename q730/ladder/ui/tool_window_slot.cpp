/*
 * Manages a single tool window that is built by m_make when opened and destroyed when closed.
 * Close records the rectangle before destroying the window, and the next Open applies it; while
 * none is recorded, the window is placed relative to the anchor.
 */
#include "q730/ladder/ui/tool_window_slot.h"

namespace q730 {

void ToolWindowSlot::Open(wxWindow* anchor) {
    if (m_window || !anchor) return;
    m_window = m_make(wxGetTopLevelParent(anchor));
    // Closing it by its frame counts as the command.
    m_window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Close(); });
    // A tool window never closes by keyboard.
    m_window->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN) event.Skip();
    });
    if (m_rect.IsEmpty()) {
        const wxPoint top = anchor->ClientToScreen(wxPoint(0, 0));
        m_window->Move(top.x + 10, top.y + m_firstY);
    } else {
        m_window->SetSize(m_rect);
    }
    m_window->Show();
}

void ToolWindowSlot::Close() {
    if (!m_window) return;
    m_rect = m_window->GetRect();
    m_window->Destroy();
    m_window = nullptr;
}

void ToolWindowSlot::Toggle(wxWindow* anchor, bool allowed) {
    if (Shown())
        Close();
    else if (m_window)
        m_window->Show();
    else if (allowed)
        Open(anchor);
}

// m_reopen must be read before Close clears m_window. Further calls while stopped find no window
// and keep it, so the next start still knows.
void ToolWindowSlot::Sync(wxWindow* anchor, bool running) {
    if (!running && m_window) {
        m_reopen = m_window->IsShown();
        Close();
    } else if (running && !m_window && m_reopen) {
        m_reopen = false;
        Open(anchor);
    }
}

}  // namespace q730
