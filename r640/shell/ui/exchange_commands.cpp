#include "r640/shell/ui/exchange_commands.h"

#include "r640/document/r640_doc.h"
#include "r640/shell/ui/exchange_files.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/r640_view.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/file_dialog.h"

namespace r640 {

ExchangeCommands::ExchangeCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::Export, &ExchangeCommands::OnExport);
    OnCommand(cmd::Import, &ExchangeCommands::OnImport);
    OnUpdate(cmd::Export, &ExchangeCommands::OnUpdateWithProject);
    OnUpdate(cmd::Import, &ExchangeCommands::OnUpdateWithProject);
}

void ExchangeCommands::OnUpdateWithProject(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Document() != nullptr);
}

wxString ExchangeCommands::ChooserFolder() const {
    return ProjectFolder(m_frame.ProjectPath(), m_frame.Services().recentFiles);
}

void ExchangeCommands::OnExport(wxCommandEvent&) {
    if (CR640Doc* document = m_frame.Document()) ExportParameterList(&m_frame, *document, ChooserFolder());
}

void ExchangeCommands::OnImport(wxCommandEvent&) {
    CR640Doc* document = m_frame.Document();
    if (!document) return;
    // The auto-refresh worker writes the same table: an import would be
    // overwritten, or meet it half-way.
    if (m_frame.IsPolling()) {
        Ui().ShowMessage(LoadString(kStrUnderRefresh), MessageKind::Information);
        return;
    }
    if (!ImportParameterList(&m_frame, *document, ChooserFolder())) return;
    // A CSV file may name another model: its table and its name are shown.
    m_frame.UpdateStatusPanes(3, document->Project().m_strModel);
    if (CR640View* view = m_frame.View()) view->FillList(m_frame.ShownGroup());
}

}  // namespace r640
