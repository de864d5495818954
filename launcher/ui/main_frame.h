// The launcher's main window: fixed in size (caption and close box only),
// centred on the screen, its client area the view with the window picture.
#pragma once

#include <wx/frame.h>

#include <functional>

namespace launcher {

class CKV3View;

class CMainFrame : public wxFrame {
public:
    // The menu bar comes from the bundle; `start` gets the picture buttons' commands.
    CMainFrame(const wxString& title, const wxBitmap& picture, std::function<void(int command)> start);

    CKV3View* View() const { return m_pView; }
    // Runs `work` when the window is about to close, while it is still on
    // the screen (a close put off during a line wait runs it when it comes).
    void WhenClosing(std::function<void()> work) { m_closing = std::move(work); }

private:
    CKV3View* m_pView = nullptr;
    std::function<void()> m_closing;
};

}  // namespace launcher
