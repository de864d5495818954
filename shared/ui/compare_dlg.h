// The parameter comparison's dialogs: the choice of the two compared values
// (dialog 188) and the modeless list of the differences (dialog 517), from
// which the list is saved as a text file and printed. Each program gives its
// texts (CompareStrings) and its table's differences.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>

#include <functional>
#include <vector>

#include "shared/base/param_compare.h"
#include "shared/ui/accessible_windows.h"

class wxPrintDialogData;

class CCompareChoiceDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_COMPARE_CHOICE";
    static constexpr const char* kFactorySetControl = "IDC_COMPARE_FACTORY_SET";
    static constexpr const char* kFactoryReadControl = "IDC_COMPARE_FACTORY_READ";
    static constexpr const char* kSetReadControl = "IDC_COMPARE_SET_READ";

    // Without a link only the factory and set values can be compared.
    CCompareChoiceDlg(wxWindow* parent, bool connected);
    int DoModal() { return ShowModal(); }

    // 0 factory and set, 1 factory and read, 2 set and read values.
    int m_nKind = 2;

    wxRadioButton* m_buttons[3] = {};

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);

    bool m_connected;
};

class CCompareDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_COMPARE";
    static constexpr const char* kListControl = "IDC_COMPARE_LIST";
    static constexpr const char* kSaveControl = "IDC_COMPARE_SAVE";
    static constexpr const char* kPrintControl = "IDC_COMPARE_PRINT";
    // The words shown under the table when no parameter differs.
    static constexpr const char* kNoneControl = "IDC_COMPARE_NONE";

    // printData: the program's printer settings, used and kept by the print button.
    CCompareDlg(wxWindow* parent, const CompareStrings& strings, wxPrintDialogData* printData);

    // Builds the columns and rows for a new comparison; the list keeps them
    // until the next one.
    void ShowDifferences(DifferenceList differences, CompareKind kind);
    const DifferenceList& Differences() const { return m_differences; }
    CompareKind Kind() const { return m_kind; }
    // Where the save button's file chooser starts: the project's folder
    // (file_dialog.h's ProjectFolder); empty, the documents folder.
    void SetSaveFolder(const wxString& folder) { m_saveFolder = folder; }

    // The save and print buttons' work: the text file, written whole (the
    // failure shown with its path and reason), and the printout.
    bool SaveTo(const std::string& path);
    PrintSheet Printout(PrintArea area) const;

    wxListCtrl* m_list = nullptr;
    wxWindow* m_none = nullptr;
    // The saved file pads each parameter text to this many characters (0: unpadded).
    size_t m_textCodeWidth = 100;

private:
    void OnSave(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnRowFocused(wxListEvent& event);
    // The rows as a screen reader finds them: each difference an item of
    // the rows, read by its code, name and values.
    std::vector<AccessiblePart> ReadRows() const;
    void ChooseRow(size_t row);

    CompareStrings m_strings;
    wxPrintDialogData* m_printData;
    DifferenceList m_differences;
    // The words of m_none, which it holds only while it shows: hidden, a
    // screen reader still finds its text.
    wxString m_noneText;
    std::vector<CompareRow> m_rows;
    CompareKind m_kind = CompareKind::FactoryAgainstSet;
    wxString m_saveFolder;
};
