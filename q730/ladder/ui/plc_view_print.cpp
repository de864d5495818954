// The ladder view's printing, print title, find and replace commands.
#include <wx/cmndata.h>
#include <wx/print.h>

#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ui/find_replace_dlgs.h"
#include "q730/ladder/ui/ladder_print_dlgs.h"
#include "q730/ladder/ui/ladder_printout.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/print_jobs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// The framework's direct print and the view's own preview command.
constexpr int kPrintDirect = 57608;
constexpr int kPreviewInView = 57609;

// Null while the view has no canvas.
wxWindow* TopWindowOf(CPlcView& view) {
    return view.Canvas() ? wxGetTopLevelParent(view.Canvas()) : nullptr;
}

// The program's print settings on A4 portrait paper.
wxPrintDialogData LadderPrintData(const wxPrintDialogData* shared) {
    // Works on a copy, so forcing the paper, orientation and page range does not alter the main
    // frame's settings. Without shared settings it starts from the wxWidgets defaults.
    wxPrintDialogData data = shared ? *shared : wxPrintDialogData();
    data.GetPrintData().SetPaperId(wxPAPER_A4);
    data.GetPrintData().SetOrientation(wxPORTRAIT);
    data.SetAllPages(true);
    return data;
}

}  // namespace

// The print commands take no event, so a small wrapper drops it and keeps a copy of the handler
// for as long as the binding lives.
void CPlcView::BindPrintCommands() {
    const auto on = [this](int command, std::function<void()> handler) {
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, CommandWindowId(command));
    };
    on(cmd::Print, [this] { OnFilePrint(); });
    // Prints straight away with the stored settings, without either dialog.
    on(kPrintDirect, [this] { PrintLadder(false); });
    on(cmd::PrintPreview, [this] { OnFilePrintPreview(); });
    on(kPreviewInView, [this] { OnFilePrintPreview(); });
    on(ladder::PrintTitle, [this] { OnPrintTitle(); });
    on(ladder::Find, [this] { OnFind(); });
    on(ladder::Replace, [this] { OnReplace(); });
    for (int command : {ladder::PrintTitle, ladder::Find, ladder::Replace})
        Bind(wxEVT_UPDATE_UI, &CPlcView::OnUpdateEditing, this, CommandWindowId(command));
    // Printing stays available while the program runs, unlike the three commands above. The
    // handler does not skip the event, so no later handler in the chain decides for these ids.
    for (int command : {cmd::Print, kPrintDirect, cmd::PrintPreview})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, CommandWindowId(command));
}

void CPlcView::DestroySearchDialogs() {
    // The weak references turn null when the main window has already destroyed a dialog, so
    // neither is destroyed twice.
    if (m_findDlg) m_findDlg->Destroy();
    if (m_replaceDlg) m_replaceDlg->Destroy();
}

void CPlcView::OnFilePrint() {
    CLadderPrintDlg dlg(TopWindowOf(*this), m_printSettings, PrintDialogRange(Document(), m_printSettings));
    dlg.ShowModal();
    if (dlg.m_nResult == CLadderPrintDlg::ResultCancel) return;
    // Kept for both Print and Preview, which read the settings from this member; Cancel has
    // returned before this and changes nothing.
    m_printSettings = dlg.m_settings;
    if (dlg.m_nResult == CLadderPrintDlg::ResultPreview) {
        // The preview opens once the dialog has gone.
        CallAfter([this] { OnFilePrintPreview(); });
        return;
    }
    PrintLadder(true);
}

void CPlcView::PrintLadder(bool prompt) {
    // The sheet is prepared from the document before the printer starts. The printout receives the
    // printing flag callback, whereas the preview's printouts get none.
    CLadderPrintout printout(PrepareLadderSheet(Document(), Document().PrintTitle(), m_printSettings),
                             m_ladder.setPrinting);
    wxPrintDialogData data = LadderPrintData(m_ladder.printData);
    wxPrinter printer(&data);
    // wxPrinter keeps its own copy of the data, so the user's choices are read back from the
    // printer and not from the local variable. They are stored only after a successful print; a
    // cancelled or failed one leaves the shared settings as they were.
    if (printer.Print(TopWindowOf(*this), &printout, prompt) && m_ladder.printData)
        m_ladder.printData->SetPrintData(printer.GetPrintDialogData().GetPrintData());
}

void CPlcView::OnFilePrintPreview() {
    // Without a hasPrinter callback the preview goes ahead.
    if (m_ladder.hasPrinter && !m_ladder.hasPrinter()) {
        Ui().ShowMessage(LoadString(kStrNoPrinter), MessageKind::Error);
        return;
    }
    wxPrintDialogData data = LadderPrintData(m_ladder.printData);
    const PrintSheet sheet = PrepareLadderSheet(Document(), Document().PrintTitle(), m_printSettings);
    // wxPrintPreview needs two printouts, one to show and one to print from its window, and owns
    // both. Their flag callback is empty because the flag is tied to the window below; a printout
    // ending its own run would otherwise clear it too early.
    auto* preview = new wxPrintPreview(new CLadderPrintout(sheet, {}), new CLadderPrintout(sheet, {}), &data);
    if (!preview->IsOk()) {
        // Frees both printouts as well.
        delete preview;
        Ui().ShowMessage(LoadString(kStrCommandFailed), MessageKind::Error);
        return;
    }
    wxPreviewFrame* frame = OpenPreviewFrame(preview, TopWindowOf(*this), wxPREVIEW_DEFAULT | wxPREVIEW_PRINT);
    // The preview renders page by page: the printing flag spans the preview window's life.
    if (m_ladder.setPrinting) {
        m_ladder.setPrinting(true);
        // Captures a copy of the callback instead of this, since the preview window may outlast
        // the view. Skip passes the close event on, so the frame's own handling still runs and the
        // window really closes.
        frame->Bind(wxEVT_CLOSE_WINDOW, [printing = m_ladder.setPrinting](wxCloseEvent& event) {
            printing(false);
            event.Skip();
        });
    }
}

void CPlcView::OnPrintTitle() {
    CLadderTitleDlg dlg(TopWindowOf(*this), Document().PrintTitle());
    // The title texts are no part of the program: the project stays as modified as it was.
    if (dlg.ShowModal() == wxID_OK) Document().PrintTitle() = dlg.m_title;
}

// The cast holds because OnFind stores a CFindDlg here. Null before the first use and after the
// dialog has been destroyed.
CFindDlg* CPlcView::FindDialog() const {
    return static_cast<CFindDlg*>(m_findDlg.get());
}

CReplaceDlg* CPlcView::ReplaceDialog() const {
    return static_cast<CReplaceDlg*>(m_replaceDlg.get());
}

void CPlcView::OnFind() {
    // A hidden dialog is reused with whatever it holds; a new one is made only when the weak
    // reference is empty.
    if (!m_findDlg) m_findDlg = new CFindDlg(TopWindowOf(*this), *this);
    m_findDlg->CentreOnParent();
    m_findDlg->Show();
    m_findDlg->Raise();
}

void CPlcView::OnReplace() {
    if (!m_replaceDlg) m_replaceDlg = new CReplaceDlg(TopWindowOf(*this), *this);
    m_replaceDlg->CentreOnParent();
    m_replaceDlg->Show();
    m_replaceDlg->Raise();
}

// The cursor moves even without a canvas. The line to scroll to is read back from the editor, so
// the view follows the position that SetCursor settled on, not the one asked for.
void CPlcView::ShowCursorAt(LadderCellPos cell) {
    m_editor->SetCursor(cell);
    if (!m_canvas) return;
    m_canvas->EnsureLineVisible(m_editor->Cursor().line);
    m_canvas->Refresh(false);
}

}  // namespace q730
