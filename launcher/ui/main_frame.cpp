#include "launcher/ui/main_frame.h"

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "launcher/ui/kv3_view.h"
#include "shared/ui/line_wait_ui.h"

namespace launcher {

CMainFrame::CMainFrame(const wxString& title, const wxBitmap& picture, std::function<void(int command)> start)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    if (wxMenuBar* menus = wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME")) SetMenuBar(menus);
    m_pView = new CKV3View(this, picture, std::move(start));
    // The picture sets the size; the user cannot change it.
    SetClientSize(m_pView->PictureSize());
    const wxSize size = GetSize();
    SetSizeHints(size, size);
    Centre(wxBOTH);
    // A close asked while a link command waits on the line comes after the command.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (PutOffCloseDuringLineWait(*this, event)) return;
        if (m_closing) m_closing();
        event.Skip();
    });
}

}  // namespace launcher
