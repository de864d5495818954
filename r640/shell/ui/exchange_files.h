// The export (32800) and import (32799) commands of the R640 parameter list:
// the format and file dialogs in front of the exchange rules.
#pragma once

#include <wx/window.h>

namespace r640 {

class CR640Doc;

// The format dialog, then the file to write: a workbook or a CSV file; the
// file chooser starts in `folder`. True when a file was written.
bool ExportParameterList(wxWindow* parent, CR640Doc& document, const wxString& folder);
// The file to read; its extension chooses the format. True when the project
// took the file's values: the caller refills the list.
bool ImportParameterList(wxWindow* parent, CR640Doc& document, const wxString& folder);

}  // namespace r640
