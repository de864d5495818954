// A printout of a PrintSheet (shared/base/print_sheet.h): the sheet is laid
// out once the printable area of the page is known, then each page's texts
// and lines are drawn scaled to the page, on paper and in the preview alike.
#pragma once

#include <wx/print.h>

#include <functional>

#include "shared/base/print_sheet.h"

class CSheetPrintout : public wxPrintout {
public:
    // Lays out the sheet on a printable area given in the units of unitsPerInch.
    using Layout = std::function<PrintSheet(PrintArea area)>;

    CSheetPrintout(const wxString& title, int unitsPerInch, Layout layout);

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    const PrintSheet& Sheet() const { return m_sheet; }
    // The printable area of the page in the sheet's units, with the width of
    // texts printed on it.
    PrintArea Area();
    int TextWidth(const std::string& text, const PrintFont& font) const;

protected:
    // Where sheet units land on the page, in the logical units of a page that
    // MapScreenSizeToPage set up (screen pixels): logical = origin + units x scale.
    struct Mapping {
        double scaleX = 1;
        double scaleY = 1;
        double originX = 0;
        double originY = 0;
    };
    // The sheet from the page's top-left corner at the screen's resolution.
    virtual Mapping PageMapping();

private:
    wxFont FontOf(const PrintFont& font) const;

    int m_unitsPerInch;
    Layout m_layout;
    PrintSheet m_sheet;
};
