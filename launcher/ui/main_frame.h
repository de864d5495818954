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

private:
    CKV3View* m_pView = nullptr;
};

}  // namespace launcher
