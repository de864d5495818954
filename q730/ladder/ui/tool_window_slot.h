// One modeless tool window of the ladder view: made on demand with the view's
// window as anchor, its last place kept, closed when the run ends and opened
// again at the next start when it was open then.
#pragma once

#include <wx/dialog.h>

#include <functional>

namespace q730 {

class ToolWindowSlot {
public:
    using Maker = std::function<wxDialog*(wxWindow* parent)>;

    // The first time the window opens `firstY` pixels below the anchor's top, 10 from its left.
    ToolWindowSlot(int firstY, Maker make) : m_firstY(firstY), m_make(std::move(make)) {}
    ~ToolWindowSlot() { Close(); }

    wxDialog* Window() const { return m_window; }
    bool Shown() const { return m_window && m_window->IsShown(); }
    // The command: a shown window closes, a hidden one shows, none opens when allowed.
    void Toggle(wxWindow* anchor, bool allowed);
    void Open(wxWindow* anchor);
    // Keeps the place and destroys the window.
    void Close();
    // Closes the window when the run ended; reopens it at the next start.
    void Sync(wxWindow* anchor, bool running);

private:
    int m_firstY;
    Maker m_make;
    wxDialog* m_window = nullptr;
    wxRect m_rect;
    bool m_reopen = false;
};

}  // namespace q730
