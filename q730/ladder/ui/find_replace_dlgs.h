// The ladder view's modeless find and replace dialogs and the find dialog's
// result list. The searches and replacements are the core's (ladder_find.h,
// ladder_replace.h); the dialogs read their controls, run them on the view's
// program and put the view's cell cursor where they found something.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <vector>

#include "q730/ladder/ladder_find.h"
#include "q730/ladder/ladder_replace.h"

namespace q730 {

class CPlcView;

// A report list whose rows and columns are found under a point.
class CFindResultList : public wxListCtrl {
public:
    CFindResultList() = default;
    // The row under a point of the client area, or -1; *column gets the column.
    int HitTestCell(const wxPoint& point, int* column = nullptr) const;

private:
    wxDECLARE_DYNAMIC_CLASS(CFindResultList);
};

class CFindDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_FIND";
    static constexpr const char* kByElement = "IDC_BY_ELEMENT";
    static constexpr const char* kBySymbol = "IDC_BY_SYMBOL";
    static constexpr const char* kElementText = "IDC_ELEMENT_TEXT";
    static constexpr const char* kSymbolText = "IDC_SYMBOL_TEXT";
    static constexpr const char* kUp = "IDC_UP";
    static constexpr const char* kDown = "IDC_DOWN";
    static constexpr const char* kFindNext = "IDC_FIND_NEXT";
    static constexpr const char* kFindAll = "IDC_FIND_ALL";
    static constexpr const char* kSmallEdge = "IDC_SMALL_EDGE";
    static constexpr const char* kResultList = "IDC_RESULT_LIST";

    CFindDlg(wxWindow* parent, CPlcView& view);

    void FindNext();
    void FindAll();
    // A click on a result row: the cursor goes to its cell.
    void GoToResult(long row);

    CFindResultList* ResultList() const { return m_list; }
    const std::vector<FindResult>& Results() const { return m_results; }

private:
    void OnMode(wxCommandEvent& event);
    void OnListLeftDown(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    std::vector<std::string> Targets(bool findAll) const;
    void ShowNotFound(const std::string& text);
    void ShowSmall(bool small);

    CPlcView& m_view;
    wxRadioButton* m_byElement = nullptr;
    wxRadioButton* m_bySymbol = nullptr;
    wxTextCtrl* m_element = nullptr;
    wxTextCtrl* m_symbol = nullptr;
    wxRadioButton* m_up = nullptr;
    CFindResultList* m_list = nullptr;
    std::vector<FindResult> m_results;
};

class CReplaceDlg : public wxDialog, private ReplaceUi {
public:
    static constexpr const char* kResource = "IDD_REPLACE";
    static constexpr const char* kFindText = "IDC_FIND_TEXT";
    static constexpr const char* kNewText = "IDC_NEW_TEXT";
    static constexpr const char* kUp = "IDC_UP";
    static constexpr const char* kDown = "IDC_DOWN";
    static constexpr const char* kAll = "IDC_ALL";
    static constexpr const char* kReplaceAll = "IDC_REPLACE_ALL";

    CReplaceDlg(wxWindow* parent, CPlcView& view);

    void Next();
    void ReplaceAll();

private:
    ReplaceDirection Direction() const;
    void ShowInvalidText(const std::string& typed) override;
    void ShowNotFound(const std::string& findText) override;
    bool AskReplace(const std::string& findTyped, const std::string& newTyped) override;
    bool AskRefused(const std::string& findText, const std::string& newText,
                    const std::string& used) override;
    void ShowCursor(LadderCellPos cursor) override;

    CPlcView& m_view;
    LadderReplacer m_replacer;
    wxTextCtrl* m_find = nullptr;
    wxTextCtrl* m_new = nullptr;
    wxRadioButton* m_up = nullptr;
    wxRadioButton* m_all = nullptr;
};

}  // namespace q730
