// The ladder view's printout: the page plans of the ladder printout drawn on
// a printer or preview page, placed from the page's base point, which lies
// a little left of and above the printable area by the page's height, as the
// drive's printed programs have always been placed.
#pragma once

#include <functional>

#include "q730/ladder/ladder_print.h"
#include "shared/ui/sheet_printout.h"

namespace q730 {

class CLadderPrintout : public CSheetPrintout {
public:
    // Prints the sheet of a prepared job (PrepareLadderSheet): it holds all it
    // draws, so a preview stays whole whatever happens to the project meanwhile.
    // `printing` is told true when the job starts and false when it ends.
    CLadderPrintout(PrintSheet sheet, std::function<void(bool)> printing);

    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    // A page device that cannot be opened ends the job before anything is drawn.
    bool OnBeginDocument(int startPage, int endPage) override;

protected:
    Mapping PageMapping() override;

private:
    std::function<void(bool)> m_printing;
};

// The base point of a page in its pixels: x = -(B div 288) x 5, y = -(B div
// 201) x 2 for a page B pixels high.
struct PageBase {
    int x;
    int y;
};
constexpr PageBase LadderPageBase(int pageBottom) {
    return {-((pageBottom / 288) * 5), -((pageBottom / 201) * 2)};
}

}  // namespace q730
