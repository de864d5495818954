/*
 * Connects the print commands to the parameter list of the frame's document. Print, direct print,
 * preview and page setup share one wxPrintDialogData, so they work on the same settings object for
 * as long as the controller lives. Handlers that need the document fetch it at each call and do
 * nothing when there is none.
 */
#include "r640/shell/ui/print_commands.h"

#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/print_list.h"
#include "r640/shell/ui/print_title_dlg.h"
#include "shared/ui/print_jobs.h"

namespace r640 {

PrintCommands::PrintCommands(CMainFrame& frame)
    : CommandController(frame),
      m_frame(frame),
      m_printData(std::make_unique<wxPrintDialogData>()),
      m_hasPrinter([] { return wxPrintData().IsOk(); }) {
    OnCommand(cmd::Print, &PrintCommands::OnPrint);
    OnCommand(cmd::PrintDirect, &PrintCommands::OnPrintDirect);
    OnCommand(cmd::PrintPreview, &PrintCommands::OnPrintPreview);
    OnCommand(cmd::PrintSetup, &PrintCommands::OnPrintSetup);
    OnCommand(cmd::PrintTitle, &PrintCommands::OnPrintTitle);
    // Print Setup is left out, as it works on the print data alone and needs no project.
    for (int command : {cmd::Print, cmd::PrintDirect, cmd::PrintPreview, cmd::PrintTitle})
        OnUpdate(command, &PrintCommands::OnUpdateWithProject);
}

void PrintCommands::OnUpdateWithProject(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Document() != nullptr);
}

void PrintCommands::OnPrint(wxCommandEvent&) {
    // True asks for the print dialog first; OnPrintDirect passes false.
    if (CR640Doc* document = m_frame.Document()) PrintParameterList(&m_frame, *document, *m_printData, true);
}

void PrintCommands::OnPrintDirect(wxCommandEvent&) {
    if (CR640Doc* document = m_frame.Document()) PrintParameterList(&m_frame, *document, *m_printData, false);
}

void PrintCommands::OnPrintPreview(wxCommandEvent&) {
    if (CR640Doc* document = m_frame.Document())
        PreviewParameterList(&m_frame, *document, *m_printData, m_hasPrinter);
}

void PrintCommands::OnPrintSetup(wxCommandEvent&) {
    RunPageSetup(&m_frame, *m_printData);
}

void PrintCommands::OnPrintTitle(wxCommandEvent&) {
    // The dialog gets the document's own project values, so OK changes them in place.
    if (CR640Doc* document = m_frame.Document()) OpenPrintTitleDlg(&m_frame, document->Project());
}

}  // namespace r640
