/*
 * Builds the printout of a document's parameter list and runs it as a print job or a preview. Both
 * go through MakeListPrintout, whose callback lays the list out for the area it is given.
 */
#include "r640/shell/ui/print_list.h"

#include <memory>

#include "r640/document/r640_doc.h"
#include "r640/shell/print_layout.h"
#include "shared/ui/print_jobs.h"
#include "shared/ui/sheet_printout.h"

namespace r640 {

wxPrintout* MakeListPrintout(CR640Doc& document) {
    // The callback holds the document by reference, so the document must outlive the printout.
    return new CSheetPrintout(document.Project().m_strTitle, 254, [&document](PrintArea area) {
        return ListPrintout(document.Groups(), document.Project(), PrintStampOf(LocalNow()), area);
    });
}

bool PrintParameterList(wxWindow* parent, CR640Doc& document, wxPrintDialogData& data, bool prompt) {
    std::unique_ptr<wxPrintout> printout(MakeListPrintout(document));
    return RunPrintJob(parent, *printout, data, prompt);
}

bool PreviewParameterList(wxWindow* parent, CR640Doc& document, wxPrintDialogData& data,
                          const std::function<bool()>& hasPrinter) {
    const bool printer = hasPrinter ? hasPrinter() : wxPrintData().IsOk();
    // The program's preview bar: print, next and previous page, zoom, close.
    const long buttons = wxPREVIEW_PRINT | wxPREVIEW_PREVIOUS | wxPREVIEW_NEXT | wxPREVIEW_ZOOM;
    // A wxWidgets preview takes two printouts, one to show pages and one to print from.
    return ShowPrintPreview(parent, MakeListPrintout(document), MakeListPrintout(document), &data, printer,
                            kStrNoPrinter, kStrPreviewFailed, buttons);
}

}  // namespace r640
