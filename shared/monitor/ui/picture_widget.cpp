/*
 * Draws a stored picture frame and turns presses on it into keys. SetFrame only stores the frame
 * and asks for a repaint; the paint handler then draws it, taking each numbered bitmap from a
 * cache filled on first use. Mouse presses and a screen reader's presses on key areas use the same
 * area map and end in the same handler.
 */
#include "shared/monitor/ui/picture_widget.h"

#include <wx/dcbuffer.h>

#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

CPictureWidget::CPictureWidget(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(parent->GetFont());
    Bind(wxEVT_PAINT, &CPictureWidget::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CPictureWidget::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CPictureWidget::OnMouse, this);
    SetAccessibleParts(
        *this, [this] { return ReadParts(); }, [this](size_t part) { PressReadPart(part); });
}

void CPictureWidget::AddReadPart(const wxString& name, const wxRect& area, std::function<void()> press) {
    m_readParts.push_back({name, area, std::move(press)});
}

// The key areas first, then the parts added.
std::vector<AccessiblePart> CPictureWidget::ReadParts() const {
    std::vector<AccessiblePart> parts;
    // A wxRect made from two points includes both corners: left 10 and right 19 give a width of
    // 10.
    for (const KeyArea& key : m_areas.Areas())
        parts.push_back({Wx(key.name), wxRect(wxPoint(key.left, key.top), wxPoint(key.right, key.bottom))});
    for (const ReadPart& part : m_readParts) parts.push_back({part.name, part.area});
    return parts;
}

// `part` counts in the order of ReadParts: with 12 key areas, part 13 is m_readParts[1]. The
// subtraction runs only once part is at least keys.size(), so it cannot wrap.
void CPictureWidget::PressReadPart(size_t part) {
    const std::vector<KeyArea>& keys = m_areas.Areas();
    if (part < keys.size()) {
        if (m_onKey) m_onKey(keys[part].key);
    } else if (part - keys.size() < m_readParts.size()) {
        m_readParts[part - keys.size()].press();
    }
}

void CPictureWidget::SetFrame(PictureFrame frame) {
    m_frame = std::move(frame);
    Refresh(false);
}

const wxBitmap& CPictureWidget::Bitmap(int id) {
    auto it = m_bitmaps.find(id);
    if (it == m_bitmaps.end()) {
        // Whatever the load gave is kept, even a bitmap that is not OK, so callers check IsOk
        // before drawing.
        it = m_bitmaps.emplace(id, LoadBundleBitmap(std::to_string(id) + ".png")).first;
    }
    return it->second;
}

void CPictureWidget::PaintFrame(wxDC& dc) {
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (m_frame.background != 0 && Bitmap(m_frame.background).IsOk()) {
        dc.DrawBitmap(Bitmap(m_frame.background), 0, 0);
    }
    for (const PictureBitmap& bitmap : m_frame.bitmaps) {
        const wxBitmap& picture = Bitmap(bitmap.id);
        if (picture.IsOk()) dc.DrawBitmap(picture, bitmap.x, bitmap.y);
    }
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxTRANSPARENT);
    for (const PictureText& text : m_frame.texts) {
        // Red is the high byte: 0xFF8000 gives 255, 128, 0.
        dc.SetTextForeground(wxColour((text.rgb >> 16) & 0xFF, (text.rgb >> 8) & 0xFF, text.rgb & 0xFF));
        dc.DrawText(Wx(text.text), text.x, text.y);
    }
    if (m_overlay) m_overlay(dc);
}

void CPictureWidget::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintFrame(dc);
}

void CPictureWidget::OnMouse(wxMouseEvent& event) {
    const wxPoint at = event.GetPosition();
    const std::optional<int> key = m_areas.KeyAt(at.x, at.y);
    if (key && m_onKey) m_onKey(*key);
    event.Skip();
}
