/*
 * Compares, exports, imports and prints the parameter list, taking its data from the project and,
 * for some comparisons, from the drive. The menu handlers pass on to methods that return quietly
 * when the parameter view they need is missing. Page setup, printing, preview and the compare
 * dialog share one set of print data, so they all work from the same settings.
 */
#include "q730/shell/ui/list_commands.h"

#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/printdlg.h>

#include <ctime>

#include "q730/document/list_print.h"
#include "q730/document/list_strings.h"
#include "q730/document/model_table.h"
#include "q730/exchange/param_exchange.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/link_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/print_jobs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

// The printer test is a stored function that asks wxWidgets whether default print data is valid,
// so each preview gets a fresh answer.
ListCommands::ListCommands(CMainFrame& frame)
    : CommandController(frame),
      m_frame(frame),
      m_printData(std::make_unique<wxPrintDialogData>()),
      m_hasPrinter([] { return wxPrintData().IsOk(); }) {
    OnCommand(cmd::Compare, &ListCommands::OnCompare);
    OnCommand(cmd::Export, &ListCommands::OnExport);
    OnCommand(cmd::Import, &ListCommands::OnImport);
    OnCommand(cmd::Print, &ListCommands::OnPrint);
    OnCommand(cmd::PrintDirect, &ListCommands::OnPrintDirect);
    OnCommand(cmd::PrintPreview, &ListCommands::OnPrintPreview);
    OnCommand(cmd::PrintSetup, &ListCommands::OnPrintSetup);
    // These five need the parameter view. Print Preview has a rule of its own because the ladder
    // view can serve it too, and Page Setup gets no update handler here.
    for (int command : {cmd::Compare, cmd::Export, cmd::Import, cmd::Print, cmd::PrintDirect})
        OnUpdate(command, &ListCommands::OnUpdateWithList);
    OnUpdate(cmd::PrintPreview, &ListCommands::OnUpdatePrintPreview);
}

ListCommands::~ListCommands() = default;

void ListCommands::OnUpdateWithList(wxUpdateUIEvent& event) {
    event.Enable(m_frame.GetParamView() != nullptr);
}

void ListCommands::OnUpdatePrintPreview(wxUpdateUIEvent& event) {
    const CPlcView* ladder = m_frame.GetPlcView();
    const bool ladderBusy = ladder && (ladder->IsSimulating() || ladder->IsMonitoring());
    // An open parameter view is enough; a ladder view counts only while it neither simulates nor
    // monitors.
    event.Enable(m_frame.GetParamView() != nullptr || (ladder && !ladderBusy));
}

void ListCommands::OnCompare(wxCommandEvent&) {
    Compare();
}

void ListCommands::OnExport(wxCommandEvent&) {
    Export();
}

void ListCommands::OnImport(wxCommandEvent&) {
    Import();
}

void ListCommands::OnPrint(wxCommandEvent&) {
    Print(true);
}

void ListCommands::OnPrintDirect(wxCommandEvent&) {
    Print(false);
}

void ListCommands::OnPrintPreview(wxCommandEvent&) {
    // With both views open, the parameter list is the one previewed.
    if (m_frame.GetParamView()) {
        Preview();
        return;
    }
    // The ladder view previews its own diagram.
    if (CPlcView* ladder = m_frame.GetPlcView()) {
        // The command goes to the view as a menu event made here, so the view's own event handling
        // deals with PreviewInView, under the window id that CommandWindowId gives.
        wxCommandEvent preview(wxEVT_MENU, CommandWindowId(cmd::PreviewInView));
        ladder->ProcessEvent(preview);
    }
}

void ListCommands::OnPrintSetup(wxCommandEvent&) {
    RunPageSetup(&m_frame, *m_printData);
}

// The station dialog with the link's stations, as every command that reads
// one drive asks; -1 when cancelled.
int ListCommands::ChooseStation() {
    if (!m_frame.Link().AskStation()) return -1;
    return m_frame.Drive().station;
}

bool ListCommands::ReadDriveForComparison(CParameterView& view) {
    const int station = ChooseStation();
    if (station < 0) return false;
    DriveSession& session = m_frame.Session();
    // A progress display already on screen keeps its place.
    if (!m_frame.Progress().IsShown()) m_frame.Progress().PlaceIn(view.List()->GetClientSize());
    session.SetCurrentDocument(&m_frame.Document()->Core());
    CParamTransfer transfer(session);
    return ReadForComparison(session, transfer, station);
}

void ListCommands::Compare() {
    CParameterView* view = m_frame.GetParamView();
    if (!view || !m_frame.Document()) return;
    CCompareChoiceDlg choice(&m_frame, m_frame.Drive().connected);
    if (choice.ShowModal() != wxID_OK) return;
    // The cast needs the dialog's numbers to match the CompareKind values.
    const auto kind = static_cast<CompareKind>(choice.m_nKind);
    // Factory against set needs only what the project holds, so it works without a drive. The
    // other kinds read the drive first, and a cancelled station or a failed read ends the
    // comparison here.
    if (kind != CompareKind::FactoryAgainstSet && !ReadDriveForComparison(*view)) return;
    // The cast is unchecked: nothing but a CCompareDlg may be given to SetCompareDialog. While the
    // view holds a dialog, it is filled again at each comparison instead of being made anew.
    auto* dialog = static_cast<CCompareDlg*>(view->CompareDialog());
    if (!dialog) {
        dialog = new CCompareDlg(&m_frame, kCompareStrings, m_printData.get());
        view->SetCompareDialog(dialog);
    }
    dialog->SetSaveFolder(ProjectFolder(m_frame.Shell().projectPath, m_frame.Services().recentFiles));
    dialog->ShowDifferences(CompareDocument(m_frame.Document()->Core().Groups(), kind), kind);
    dialog->CentreOnParent();
    dialog->Show();
    dialog->Raise();
}

void ListCommands::Export() {
    if (!m_frame.GetParamView() || !m_frame.Document()) return;
    CExchangeFormatDlg format(&m_frame);
    if (format.ShowModal() != wxID_OK) return;
    ExportTo(format.m_nFormat);
}

void ListCommands::ExportTo(int format) {
    // Any value but kWorkbook is taken as CSV. The document is used unchecked below, so callers
    // must make sure of it first, as Export does.
    const bool workbook = format == CExchangeFormatDlg::kWorkbook;
    const char* pattern = workbook ? "*.xlsx" : "*.csv";
    CFileDialog dialog(&m_frame, BundleFilter(kStrListSaveFilter, {pattern, pattern}),
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT, workbook ? BundleText(kStrExportName) : wxString(),
                       wxFileSelectorPromptStr,
                       ProjectFolder(m_frame.Shell().projectPath, m_frame.Services().recentFiles));
    if (dialog.ShowModal() != wxID_OK) return;
    const CQ730Doc& core = m_frame.Document()->Core();
    const std::optional<std::string> path = ConfirmedExportPath(
        Std(dialog.GetPath()), workbook ? ImportFormat::Workbook : ImportFormat::Csv, kStrReplaceFile);
    // No path means the export was not confirmed, and nothing is written.
    if (!path) return;
    if (workbook) {
        ExportWorkbook(core, *path);
    } else {
        ExportCsv(core, ModelNameFromCode(m_frame.Drive().frame.modelCode), LocalNow(), *path);
    }
}

void ListCommands::Import() {
    CParameterView* view = m_frame.GetParamView();
    if (!view || !m_frame.Document()) return;
    CFileDialog dialog(&m_frame,
                       BundleFilter(kStrImportFilter, {"*.xls;*.xlsx", "*.xls", "*.xlsx", "*.csv", "*.csv"}),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxEmptyString, wxFileSelectorPromptStr,
                       ProjectFolder(m_frame.Shell().projectPath, m_frame.Services().recentFiles));
    if (dialog.ShowModal() != wxID_OK) return;
    if (!ImportFile(m_frame.Document()->Core(), Std(dialog.GetPath()), m_frame.Drive())) return;
    // The list paints the project's texts: the imported values show at once.
    view->List()->RefreshRows();
}

void ListCommands::Print(bool prompt) {
    CParameterView* view = m_frame.GetParamView();
    if (!view) return;
    // This method owns the printout, which must live until RunPrintJob returns.
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    // The flag spans the job alone; the ladder view sets the same one through its setPrinting
    // hook.
    m_frame.Shell().printing = true;
    RunPrintJob(&m_frame, *printout, *m_printData, prompt);
    m_frame.Shell().printing = false;
}

void ListCommands::Preview() {
    CParameterView* view = m_frame.GetParamView();
    if (!view) return;
    // A wxWidgets preview takes two printouts: one is drawn on screen, the other is used when
    // printing from the preview.
    ShowPrintPreview(&m_frame, view->OnCreatePrintout(), view->OnCreatePrintout(), m_printData.get(),
                     m_hasPrinter(), kStrNoPrinter, kStrCommandFailed);
}

}  // namespace q730
