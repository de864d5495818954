/*
 * Paints the launcher's picture at its own size, lays two hover buttons over it and passes a click
 * on either to the start callback as a command number.
 */
#include "launcher/ui/kv3_view.h"

#include <wx/dcbuffer.h>

#include "launcher/configurators.h"
#include "launcher/ui/hover_button.h"

namespace launcher {

namespace {

// The buttons' places in the picture: left, top, right, bottom.
const wxRect kRectR640(wxPoint(10, 22), wxPoint(305, 540));
// Both corner points belong to the rectangle: 310 to 604 is 295 pixels wide, 22 to 540 is 519
// high.
const wxRect kRectQ730(wxPoint(310, 22), wxPoint(604, 540));

}  // namespace

CKV3View::CKV3View(wxWindow* parent, const wxBitmap& picture, std::function<void(int command)> start)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, picture.GetSize(), wxBORDER_NONE),
      m_picture(picture),
      m_start(std::move(start)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &CKV3View::OnPaint, this);
    // The buttons keep a reference to the bitmap, so they get the member, not the constructor's
    // argument, which may be gone sooner.
    m_pButton140 = new CHoverButton(this, kButtonR640, kRectR640, m_picture);
    m_pButton143 = new CHoverButton(this, kButtonQ730, kRectQ730, m_picture);
    Bind(wxEVT_BUTTON, &CKV3View::OnButton, this, kButtonR640);
    Bind(wxEVT_BUTTON, &CKV3View::OnButton, this, kButtonQ730);
}

CHoverButton* CKV3View::Button(int id) const {
    return id == kButtonR640 ? m_pButton140 : id == kButtonQ730 ? m_pButton143 : nullptr;
}

void CKV3View::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    if (m_picture.IsOk()) dc.DrawBitmap(m_picture, 0, 0);
}

void CKV3View::OnButton(wxCommandEvent& event) {
    // Bound for two ids only, so whatever is not R640 is Q730.
    if (m_start) m_start(event.GetId() == kButtonR640 ? kCmdStartR640 : kCmdStartQ730);
}

}  // namespace launcher
