/*
 * Prints one prepared ladder sheet through the shared sheet printout, which gets the same sheet
 * whatever the print area. It adds a callback around the print run, a check of the device context,
 * and a page mapping in screen-based units.
 */
#include "q730/ladder/ui/ladder_printout.h"

#include <wx/dc.h>

namespace q730 {

CLadderPrintout::CLadderPrintout(PrintSheet sheet, std::function<void(bool)> printing)
    : CSheetPrintout("Ladder", kLadderUnitsPerInch, [sheet = std::move(sheet)](PrintArea) { return sheet; }),
      m_printing(std::move(printing)) {}

// The callback hears true before the base class begins and false after it has ended, so it
// encloses the whole run.
void CLadderPrintout::OnBeginPrinting() {
    if (m_printing) m_printing(true);
    CSheetPrintout::OnBeginPrinting();
}

void CLadderPrintout::OnEndPrinting() {
    CSheetPrintout::OnEndPrinting();
    if (m_printing) m_printing(false);
}

bool CLadderPrintout::OnBeginDocument(int startPage, int endPage) {
    const wxDC* dc = GetDC();
    if (!dc || !dc->IsOk()) return false;
    return CSheetPrintout::OnBeginDocument(startPage, endPage);
}

CSheetPrintout::Mapping CLadderPrintout::PageMapping() {
    int widthPx = 0;
    int heightPx = 0;
    int widthMm = 0;
    int heightMm = 0;
    GetPageSizePixels(&widthPx, &heightPx);
    GetPageSizeMM(&widthMm, &heightMm);
    int screenX = 0;
    int screenY = 0;
    int printerX = 0;
    int printerY = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    // Guards the divisions below.
    if (widthMm <= 0 || heightMm <= 0 || printerX <= 0 || printerY <= 0) return CSheetPrintout::PageMapping();
    // Pixels per millimetre of the page, and logical units (screen pixels) per page pixel.
    const double hx = static_cast<double>(widthPx) / widthMm;
    const double hy = static_cast<double>(heightPx) / heightMm;
    // With a 96 dpi screen and a 600 dpi printer this is 0.16.
    const double kx = static_cast<double>(screenX) / printerX;
    const double ky = static_cast<double>(screenY) / printerY;
    const PageBase base = LadderPageBase(heightPx);
    // Sheet units are tenths of a millimetre.
    return {hx / 10 * kx, hy / 10 * ky, base.x * kx, base.y * ky};
}

}  // namespace q730
