#include "shared/ui/sheet_printout.h"

#include <wx/dc.h>

#include <cmath>

#include "shared/ui/wx_text.h"

CSheetPrintout::CSheetPrintout(const wxString& title, int unitsPerInch, Layout layout)
    : wxPrintout(title), m_unitsPerInch(unitsPerInch), m_layout(std::move(layout)) {}

PrintArea CSheetPrintout::Area() {
    int width = 0;
    int height = 0;
    int ppiX = 0;
    int ppiY = 0;
    GetPageSizePixels(&width, &height);
    GetPPIPrinter(&ppiX, &ppiY);
    if (ppiX <= 0 || ppiY <= 0) return {};
    return {static_cast<int>(static_cast<long long>(width) * m_unitsPerInch / ppiX),
            static_cast<int>(static_cast<long long>(height) * m_unitsPerInch / ppiY)};
}

void CSheetPrintout::OnPreparePrinting() {
    m_sheet = m_layout(Area());
}

void CSheetPrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
    const int pages = static_cast<int>(m_sheet.pages.size());
    *minPage = pages > 0 ? 1 : 0;
    *maxPage = pages;
    *fromPage = *minPage;
    *toPage = pages;
}

bool CSheetPrintout::HasPage(int page) {
    return page >= 1 && page <= static_cast<int>(m_sheet.pages.size());
}

wxFont CSheetPrintout::FontOf(const PrintFont& font) const {
    // The character height becomes the point size.
    const double points = 72.0 * font.height / m_unitsPerInch;
    wxFontInfo info(std::max(1.0, points));
    info.Family(font.fixedPitch ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_SWISS);
    info.Weight(std::min(font.weight, 900));
    return wxFont(info);
}

namespace {

// Draws a text, character by character when it carries extra spacing.
template <typename At>
void DrawSpacedText(wxDC& dc, const PrintItem& item, At at) {
    const wxString text = Wx(item.text);
    const wxCoord spacing = at(item.charSpacing);
    wxCoord width = dc.GetTextExtent(text).x;
    if (spacing != 0) width += spacing * static_cast<wxCoord>(text.length());
    wxCoord x = at(item.x);
    if (item.align == PrintAlign::Centre) x -= width / 2;
    if (spacing == 0) {
        dc.DrawText(text, x, at(item.y));
        return;
    }
    for (const wxUniChar c : text) {
        const wxString one(c);
        dc.DrawText(one, x, at(item.y));
        x += dc.GetTextExtent(one).x + spacing;
    }
}

}  // namespace

bool CSheetPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return false;
    // One logical unit is a screen pixel on paper: fonts in points keep their size.
    MapScreenSizeToPage();
    int ppiX = 0;
    int ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    const double scale = static_cast<double>(ppiY) / m_unitsPerInch;
    auto at = [scale](int units) { return static_cast<wxCoord>(std::lround(units * scale)); };
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    for (const PrintItem& item : m_sheet.pages[static_cast<size_t>(page - 1)].items) {
        const wxColour colour((item.colour >> 16) & 0xFF, (item.colour >> 8) & 0xFF, item.colour & 0xFF);
        if (item.kind != PrintItem::Kind::Text) {
            dc->SetPen(wxPen(colour, std::max<wxCoord>(1, at(item.penWidth))));
            if (item.kind == PrintItem::Kind::Line)
                dc->DrawLine(at(item.x), at(item.y), at(item.x2), at(item.y2));
            else
                dc->DrawEllipse(at(item.x), at(item.y), at(item.x2 - item.x), at(item.y2 - item.y));
            continue;
        }
        if (item.font >= 0 && static_cast<size_t>(item.font) < m_sheet.fonts.size())
            dc->SetFont(FontOf(m_sheet.fonts[static_cast<size_t>(item.font)]));
        dc->SetTextForeground(colour);
        DrawSpacedText(*dc, item, at);
    }
    return true;
}
