// The two dialogs of the ladder printout: the print settings with the line
// range (its Print button opens the preview instead), and the title block
// texts. Each only moves data between its controls and the settings or the
// title block.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <array>

#include "q730/ladder/ladder_print.h"
#include "q730/ladder/print_title.h"

namespace q730 {

class CLadderPrintDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_LADDER_PRINT";
    static constexpr const char* kTitleControl = "IDC_PRINT_TITLE";
    static constexpr const char* kMarksControl = "IDC_PRINT_MARKS";
    static constexpr const char* kCommentsControl = "IDC_PRINT_COMMENTS";
    static constexpr const char* kBlocksControl = "IDC_PRINT_BLOCKS";
    static constexpr const char* kSymbolsControl = "IDC_PRINT_SYMBOLS";
    static constexpr const char* kFromControl = "IDC_FROM_LINE";
    static constexpr const char* kToControl = "IDC_TO_LINE";
    static constexpr const char* kPrintButton = "IDC_PRINT_PREVIEW";

    // Result codes: OK, Cancel, Print (the preview).
    enum Result { ResultOk = 1, ResultCancel = 2, ResultPreview = 3 };

    // Opens with the settings' flags and the range given.
    CLadderPrintDlg(wxWindow* parent, const LadderPrintSettings& settings, PrintRange range);

    int m_nResult = ResultCancel;
    // The settings with the dialog's flags and range after OK or Print.
    LadderPrintSettings m_settings;

private:
    void Store();
    void OnOK(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    std::array<wxCheckBox*, 5> m_checks{};
    wxTextCtrl* m_from = nullptr;
    wxTextCtrl* m_to = nullptr;
};

class CLadderTitleDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_LADDER_TITLE";
    // The edits by field: title, company, programmer, version, date, remarks 1 to 3.
    static constexpr const char* kTextControls[PrintTitleBlock::FieldCount] = {
        "IDC_TITLE_TEXT", "IDC_COMPANY_TEXT", "IDC_PROGRAMMER_TEXT", "IDC_VERSION_TEXT",
        "IDC_DATE_TEXT",  "IDC_REMARK1_TEXT", "IDC_REMARK2_TEXT",    "IDC_REMARK3_TEXT"};
    static constexpr const char* kPagesControl = "IDC_PAGES_TEXT";

    CLadderTitleDlg(wxWindow* parent, const PrintTitleBlock& title);

    // The texts after OK.
    PrintTitleBlock m_title;

    std::array<wxTextCtrl*, PrintTitleBlock::FieldCount> m_edits{};

private:
    void OnText(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    // What each edit held before its last change: a text that would not fit
    // its field takes it back.
    std::array<wxString, PrintTitleBlock::FieldCount> m_previous;
};

}  // namespace q730
