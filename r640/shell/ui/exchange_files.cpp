/*
 * Puts the dialogs in front of the list exchange. Export asks for a format and then a path before
 * it calls the workbook or CSV writer; import asks for a file and hands its path to ImportFile.
 * Cancelling a dialog returns false before anything is read or written.
 */
#include "r640/shell/ui/exchange_files.h"

#include "r640/document/r640_doc.h"
#include "r640/shell/exchange_list.h"
#include "shared/exchange/list_exchange.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/print_jobs.h"
#include "shared/ui/wx_text.h"

namespace r640 {

bool ExportParameterList(wxWindow* parent, CR640Doc& document, const wxString& folder) {
    CExchangeFormatDlg format(parent);
    if (format.ShowModal() != wxID_OK) return false;
    const bool workbook = format.m_nFormat == CExchangeFormatDlg::kWorkbook;
    const char* pattern = workbook ? "*.xlsx" : "*.csv";
    CFileDialog dialog(parent, BundleFilter(kStrExportFilter, {pattern, pattern}),
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxEmptyString, wxFileSelectorPromptStr, folder);
    if (dialog.ShowModal() != wxID_OK) return false;
    // The export goes to the path returned here, not to the dialog's own; no path means no export.
    const std::optional<std::string> path = ConfirmedExportPath(
        Std(dialog.GetPath()), workbook ? ImportFormat::Workbook : ImportFormat::Csv, kStrReplaceFile);
    if (!path) return false;
    if (workbook) return ExportWorkbook(document.Groups(), *path);
    // Only the CSV writer is given the model code and the current time; a workbook gets the groups
    // alone.
    return ExportCsv(document.Groups(), document.Project().m_nModelCode, LocalNow(), *path);
}

bool ImportParameterList(wxWindow* parent, CR640Doc& document, const wxString& folder) {
    CFileDialog dialog(parent,
                       BundleFilter(kStrImportFilter, {"*.xls;*.xlsx", "*.xls", "*.xlsx", "*.csv", "*.csv"}),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxEmptyString, wxFileSelectorPromptStr, folder);
    if (dialog.ShowModal() != wxID_OK) return false;
    return ImportFile(document, Std(dialog.GetPath()));
}

}  // namespace r640
