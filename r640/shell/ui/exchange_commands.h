// The export (32800) and import (32799) commands of the R640 main frame on
// the shown project's parameter list.
#pragma once

#include "r640/shell/ui/command_controller.h"

namespace r640 {

class CMainFrame;

class ExchangeCommands : public CommandController {
public:
    explicit ExchangeCommands(CMainFrame& frame);

private:
    void OnExport(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnUpdateWithProject(wxUpdateUIEvent& event);
    // Where the file choosers start: the project's folder (file_dialog.h).
    wxString ChooserFolder() const;

    CMainFrame& m_frame;
};

}  // namespace r640
