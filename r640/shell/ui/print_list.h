// Printing the R640 parameter list: the printout of the whole table on any
// printer or preview, the print and print-preview commands' work, and the
// print title command.
#pragma once

#include <wx/cmndata.h>
#include <wx/print.h>

#include <functional>

namespace r640 {

class CR640Doc;

inline constexpr int kStrPreviewFailed = 64411;  // the preview could not start

// The printout of the document's table under the project's title block; the
// date and time are taken when a job lays it out.
wxPrintout* MakeListPrintout(CR640Doc& document);

// Print (57607, with the print dialog) and print direct (57608, every page at once).
bool PrintParameterList(wxWindow* parent, CR640Doc& document, wxPrintDialogData& data, bool prompt);
// Print preview (57609); without a printer "Please install printer before
// printing!". `hasPrinter` asks whether there is one (the default printer's
// settings are valid by default).
bool PreviewParameterList(wxWindow* parent, CR640Doc& document, wxPrintDialogData& data,
                          const std::function<bool()>& hasPrinter = {});

}  // namespace r640
