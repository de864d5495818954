#include "shared/ui/top_windows.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace {

// Longer than the toolkit waits for the window manager before it shows a
// window all the same (one second).
constexpr int kShowTimeoutMs = 3000;

// Notes the first time a window is really shown. Under a window manager the
// toolkit reports that only once the manager has answered.
struct ShowWatch {
    bool shown = false;
    void OnShow(wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) shown = true;
    }
};

}  // namespace

wxWindow* DialogParent() {
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return main && main->IsShown() && !main->IsBeingDeleted() ? main : nullptr;
}

void PrepareDialog(wxDialog* dialog) {
    if (!dialog->GetParent()) dialog->SetWindowStyleFlag(dialog->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    dialog->Bind(wxEVT_SHOW, [dialog](wxShowEvent& event) {
        event.Skip();
        // Once the window is mapped: a window manager may have given the focus
        // to a window that was mapped after it.
        if (event.IsShown()) dialog->CallAfter([dialog] { dialog->Raise(); });
    });
}

void CentreDialog(wxDialog* dialog) {
    if (dialog->GetParent())
        dialog->CentreOnParent();
    else
        dialog->CentreOnScreen();
}

void EnterPressesDefaultButton(wxDialog* dialog) {
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        auto* button = wxDynamicCast(dialog->GetDefaultItem(), wxButton);
        const bool onButton = wxDynamicCast(wxWindow::FindFocus(), wxButton) != nullptr;
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || !button ||
            !button->IsEnabled() || onButton) {
            event.Skip();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, button->GetId());
        press.SetEventObject(button);
        button->ProcessWindowEvent(press);
    });
}

int ShowMessageBox(const wxString& text, long style, wxWindow* parent) {
    if (!parent) parent = DialogParent();
    if (!parent) style |= wxSTAY_ON_TOP;
    return wxMessageBox(text, wxTheApp->GetAppDisplayName(), style | wxCENTRE, parent);
}

void ShowMaximised(wxFrame* frame) {
    // Without a window manager a window cannot be maximised; it then gets the
    // whole work area itself.
    const int display = wxDisplay::GetFromWindow(frame);
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    frame->SetSize(area);
    wxMenuBar* menus = frame->GetMenuBar();
    if (menus) menus->Hide();
    ShowWatch watch;
    frame->Bind(wxEVT_SHOW, &ShowWatch::OnShow, &watch);
    frame->Show();
    // Shown at once: no window manager waits to be asked (there may be none).
    const bool managed = !watch.shown;
    frame->Maximize();
    // Maximised as the window manager reports it, and at the size it gave:
    // the two reports come apart.
    const auto placed = [&] {
        return watch.shown && frame->IsMaximized() && frame->GetSize().GetWidth() * 10 >= area.GetWidth() * 9;
    };
    const wxLongLong deadline = wxGetLocalTimeMillis() + kShowTimeoutMs;
    while (managed && !placed() && wxGetLocalTimeMillis() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    frame->Unbind(wxEVT_SHOW, &ShowWatch::OnShow, &watch);
    if (menus) {
        menus->Show();
        frame->SendSizeEvent();
    }
}
