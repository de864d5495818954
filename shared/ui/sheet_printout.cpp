/*
 * Prints a sheet of texts, lines and ellipses that a callback lays out. OnPreparePrinting measures
 * the page and keeps the callback's result in `m_sheet`; GetPageInfo, HasPage and OnPrintPage all
 * work from it, so it must come first, as the wxWidgets print framework ensures. Positions stay in
 * units of `m_unitsPerInch` until OnPrintPage turns them into logical units through PageMapping,
 * which a derived class can replace.
 */
#include "shared/ui/sheet_printout.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <cmath>

#include "shared/ui/wx_text.h"

CSheetPrintout::CSheetPrintout(const wxString& title, int unitsPerInch, Layout layout)
    : wxPrintout(title), m_unitsPerInch(unitsPerInch), m_layout(std::move(layout)) {}

// Converts printer pixels to sheet units, rounding down: 4960 pixels at 600 per inch with 100
// units per inch give 826. The product is formed in long long so that it cannot overflow an int.
// The text measure captures this printout, so the area must not be used after the printout is
// gone.
PrintArea CSheetPrintout::Area() {
    int width = 0;
    int height = 0;
    int ppiX = 0;
    int ppiY = 0;
    GetPageSizePixels(&width, &height);
    GetPPIPrinter(&ppiX, &ppiY);
    // Without a printer resolution the area is empty, which also avoids a division by zero.
    if (ppiX <= 0 || ppiY <= 0) return {};
    return {static_cast<int>(static_cast<long long>(width) * m_unitsPerInch / ppiX),
            static_cast<int>(static_cast<long long>(height) * m_unitsPerInch / ppiY),
            [this](const std::string& text, const PrintFont& font) { return TextWidth(text, font); }};
}

int CSheetPrintout::TextWidth(const std::string& text, const PrintFont& font) const {
    // A page draws a font of so many points at the screen's resolution,
    // scaled to the paper (OnPrintPage): the text's width on the screen is
    // its width on the page.
    wxBitmap bitmap(1, 1);
    // The bitmap is never drawn on; it only gives the DC something to measure with.
    wxMemoryDC dc(bitmap);
    const wxSize ppi = dc.GetPPI();
    if (ppi.x <= 0) return 0;
    dc.SetFont(FontOf(font));
    // For example, 48 pixels at 96 per inch with 100 units per inch are 50 units.
    return static_cast<int>(
        std::lround(static_cast<double>(dc.GetTextExtent(Wx(text)).x) * m_unitsPerInch / ppi.x));
}

void CSheetPrintout::OnPreparePrinting() {
    m_sheet = m_layout(Area());
}

// Three pages give 1, 3, 1, 3; an empty sheet gives 0 for all four.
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
    // A height of 50 at 300 units per inch is 12 points; anything under one point is raised to
    // one.
    wxFontInfo info(std::max(1.0, points));
    info.Family(font.fixedPitch ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_SWISS);
    info.Weight(std::min(font.weight, 900));
    return wxFont(info);
}

namespace {

// Draws a text, character by character when it carries extra spacing; `at`
// turns a length into logical units.
template <typename AtX, typename AtY, typename At>
void DrawSpacedText(wxDC& dc, const PrintItem& item, AtX atX, AtY atY, At at) {
    const wxString text = Wx(item.text);
    const wxCoord spacing = at(item.charSpacing);
    wxCoord width = dc.GetTextExtent(text).x;
    // A spacing is counted after every character, the last included, so four characters with a
    // spacing of 3 add 12. Centring below uses this full width.
    if (spacing != 0) width += spacing * static_cast<wxCoord>(text.length());
    wxCoord x = atX(item.x);
    const wxCoord y = atY(item.y);
    // For centred text the item's x is the middle, not the left edge.
    if (item.align == PrintAlign::Centre) x -= width / 2;
    if (spacing == 0) {
        dc.DrawText(text, x, y);
        return;
    }
    // Each character advances by its own width plus the spacing: from x = 100, characters 5 wide
    // with a spacing of 2 start at 100, 107 and 114.
    for (const wxUniChar c : text) {
        const wxString one(c);
        dc.DrawText(one, x, y);
        x += dc.GetTextExtent(one).x + spacing;
    }
}

}  // namespace

// Both axes take the vertical resolution, so a square stays square in logical units. At 96 pixels
// and 300 units per inch the scale is 0.32.
CSheetPrintout::Mapping CSheetPrintout::PageMapping() {
    int ppiX = 0;
    int ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    const double scale = static_cast<double>(ppiY) / m_unitsPerInch;
    return {scale, scale, 0, 0};
}

bool CSheetPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    // Returning false makes wxWidgets cancel the job.
    if (!dc || !HasPage(page)) return false;
    // One logical unit is a screen pixel on paper: fonts in points keep their size.
    MapScreenSizeToPage();
    const Mapping map = PageMapping();
    auto atX = [&map](int units) {
        return static_cast<wxCoord>(std::lround(map.originX + units * map.scaleX));
    };
    auto atY = [&map](int units) {
        return static_cast<wxCoord>(std::lround(map.originY + units * map.scaleY));
    };
    // Lengths such as pen widths and spacing are scaled without the origin, which belongs to
    // positions only.
    auto at = [&map](int units) { return static_cast<wxCoord>(std::lround(units * map.scaleY)); };
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    for (const PrintItem& item : m_sheet.pages[static_cast<size_t>(page - 1)].items) {
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
        const wxColour colour((item.colour >> 16) & 0xFF, (item.colour >> 8) & 0xFF, item.colour & 0xFF);
        if (item.kind != PrintItem::Kind::Text) {
            // At a scale of 0.32 a pen width of 1 rounds to 0; the minimum keeps such a line one
            // logical unit wide.
            dc->SetPen(wxPen(colour, std::max<wxCoord>(1, at(item.penWidth))));
            // Any kind other than Text and Line is drawn as an ellipse. Its size is the difference
            // of two rounded corners, so its edges meet lines that end at the same units.
            if (item.kind == PrintItem::Kind::Line)
                dc->DrawLine(atX(item.x), atY(item.y), atX(item.x2), atY(item.y2));
            else
                dc->DrawEllipse(atX(item.x), atY(item.y), atX(item.x2) - atX(item.x),
                                atY(item.y2) - atY(item.y));
            continue;
        }
        // The DC keeps its font between items, so an item whose index names no font is drawn in
        // the one set last.
        if (item.font >= 0 && static_cast<size_t>(item.font) < m_sheet.fonts.size())
            dc->SetFont(FontOf(m_sheet.fonts[static_cast<size_t>(item.font)]));
        dc->SetTextForeground(colour);
        DrawSpacedText(*dc, item, atX, atY, at);
    }
    return true;
}
