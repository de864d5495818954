/*
 * Fills the panel with one view's window and deletes that view with the panel.
 */
#include "q730/ui/view_frame.h"

#include <wx/sizer.h>

namespace q730 {

CProjectChildFrame::CProjectChildFrame(wxWindow* parent, std::function<void()> onDestroyed)
    : wxPanel(parent, wxID_ANY), m_onDestroyed(std::move(onDestroyed)) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

CProjectChildFrame::~CProjectChildFrame() {
    // The view is gone before the callback runs, so the callback must not use it.
    delete m_view;
    if (m_onDestroyed) m_onDestroyed();
}

void CProjectChildFrame::SetView(wxView* view, wxWindow* content) {
    m_view = view;
    GetSizer()->Add(content, 1, wxEXPAND);
    Layout();
}

}  // namespace q730
