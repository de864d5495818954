/*
 * Sizes windows by their client area and keeps a frame's menu bar out of its first layout: the bar
 * is hidden before the show, and a one-time show handler brings it back.
 */
#include "shared/ui/frame_show.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace {

void OnFrameShown(wxShowEvent& event) {
    event.Skip();
    auto* frame = wxDynamicCast(event.GetEventObject(), wxFrame);
    if (!event.IsShown() || !frame) return;
    // Later shows must not run this again.
    frame->Unbind(wxEVT_SHOW, &OnFrameShown);
    // After the show has run its first layout.
    frame->CallAfter([frame] {
        wxMenuBar* menus = frame->GetMenuBar();
        if (!menus || menus->IsShown()) return;
        menus->Show();
        frame->SendSizeEvent();
    });
}

}  // namespace

void SetShownClientSize(wxTopLevelWindow* window, const wxSize& clientSize) {
    if (!window->IsShown()) window->SetClientSize(clientSize);
}

void FitClientArea(wxTopLevelWindow* window) {
    if (wxSizer* sizer = window->GetSizer())
        sizer->Fit(window);
    else
        window->Fit();
}

void KeepMenusHiddenUntilShown(wxFrame* frame) {
    wxMenuBar* menus = frame->GetMenuBar();
    if (!menus || frame->IsShown()) return;
    menus->Hide();
    // Unbinding first leaves a single handler when this is called twice before a show.
    frame->Unbind(wxEVT_SHOW, &OnFrameShown);
    frame->Bind(wxEVT_SHOW, &OnFrameShown);
}
