// The choice between a workbook and a CSV file for an export (dialog 175):
// OK only; Escape cancels.
#pragma once

#include <wx/dialog.h>
#include <wx/radiobut.h>

class CExchangeFormatDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_EXCHANGE_FORMAT";
    static constexpr const char* kExcelControl = "IDC_FORMAT_EXCEL";
    static constexpr const char* kCsvControl = "IDC_FORMAT_CSV";
    static constexpr int kWorkbook = 0;
    static constexpr int kCsv = 1;

    explicit CExchangeFormatDlg(wxWindow* parent);
    int DoModal() { return ShowModal(); }

    // 0 the workbook, 1 the CSV file; taken from the buttons on OK.
    int m_nFormat = kWorkbook;

    wxRadioButton* m_excel = nullptr;
    wxRadioButton* m_csv = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnOK(wxCommandEvent& event);
};
