// The print commands of the R640 main frame: Print (57607), Print Direct
// (57608), Print Preview (57609), Print Setup (57606) and Print Title (32796),
// on the shown project's parameter list.
#pragma once

#include <wx/cmndata.h>

#include <functional>
#include <memory>

#include "r640/shell/ui/command_controller.h"

namespace r640 {

class CMainFrame;

class PrintCommands : public CommandController {
public:
    explicit PrintCommands(CMainFrame& frame);

    wxPrintDialogData& PrintData() { return *m_printData; }
    // Whether a printer is there; the default printer's settings by default.
    void SetPrinterProbe(std::function<bool()> probe) { m_hasPrinter = std::move(probe); }

private:
    void OnPrint(wxCommandEvent& event);
    void OnPrintDirect(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);
    void OnPrintTitle(wxCommandEvent& event);
    void OnUpdateWithProject(wxUpdateUIEvent& event);

    CMainFrame& m_frame;
    std::unique_ptr<wxPrintDialogData> m_printData;
    std::function<bool()> m_hasPrinter;
};

}  // namespace r640
