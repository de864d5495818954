/*
 * Paints a label's text itself in a colour asked for at each paint, so a change of the flag shows
 * at the next repaint. The text lives in m_text alone, and SetLabel must therefore renew the
 * accessible name, the best size and the picture together.
 */
#include "shared/pages/ui/color_label.h"

#include <wx/dcclient.h>

#include "shared/ui/accessible_windows.h"

CColorLabel::CColorLabel(wxWindow* parent, wxWindowID id, const wxString& text, std::function<int()> flag)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_text(text),
      m_flag(std::move(flag)) {
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    InheritAttributes();
    Bind(wxEVT_PAINT, &CColorLabel::OnPaint, this);
    SetInitialSize();
    // The toolkit knows nothing of a text painted by the window itself.
    SetAccessibleName(*this, m_text, wxString(), AccessibleRole::Label);
}

void CColorLabel::SetLabel(const wxString& text) {
    m_text = text;
    SetAccessibleName(*this, m_text, wxString(), AccessibleRole::Label);
    InvalidateBestSize();
    Refresh();
}

wxSize CColorLabel::DoGetBestClientSize() const {
    // Measured in the font PaintLabelText draws with, or the text could be cut off.
    const wxFont font = GetParent() ? GetParent()->GetFont() : GetFont();
    int width = 0;
    int height = 0;
    // An empty label keeps the room of a five-character code.
    GetTextExtent(m_text.empty() ? wxString("00-00") : m_text, &width, &height, nullptr, nullptr, &font);
    return wxSize(width, height);
}

void CColorLabel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintLabelText(dc, *this, Flag());
}

void PaintLabelText(wxDC& dc, const wxWindow& label, int flag) {
    dc.SetFont(label.GetParent() ? label.GetParent()->GetFont() : label.GetFont());
    dc.SetTextForeground(flag == 1 ? wxColour(255, 0, 0) : wxColour(0, 0, 0));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = label.GetLabel();
    const wxSize extent = dc.GetTextExtent(text);
    const int top = (label.GetClientSize().GetHeight() - extent.GetHeight()) / 2;
    dc.DrawText(text, 0, top);
    // The caller may go on drawing on this context, so the background mode is set to solid again.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}
