// The element editor (dialog 5762): what the coil slot of one program line
// holds. Each tab of its notebook holds the page of one coil kind, made the
// first time the tab is shown; OK checks the choice against the program and
// hands it back with the edited block table.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>

#include <array>

#include "q730/ladder/element_edit.h"

namespace q730 {

class BlockLiveValues;
class CElementPage;
struct LadderProgram;

class CElementEditDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_ELEMENT_EDIT";
    static constexpr const char* kTabControl = "IDC_ELEMENT_TAB";

    // `program` is read by the checks of OK; `live` is given while the view
    // simulates or monitors the program (the pages then only show it).
    CElementEditDlg(wxWindow* parent, const LadderProgram& program, const BlockLiveValues* live);

    // Set before the dialog runs: the coil slot and the block copy; after OK
    // the chosen page, number, modifier and the edited block copy.
    CoilEdit m_edit;

    // The page of a page kind (null for the empty coil or before it was shown).
    CElementPage* Page(int pageKind) const;
    CElementPage* CurrentPage() const;
    int CurrentPageKind() const { return m_pageKind; }
    // Shows a page as choosing its tab does: the first element, edits dropped.
    void SelectTab(int tab);
    // The checks and the write-back of OK; false (with the message shown)
    // when the choice conflicts with another line.
    bool CheckAndStore();
    void FocusPageNumber();

    wxNotebook* m_tab = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnSelchangeTab(wxBookCtrlEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Creates a page when needed and shows it in its tab.
    CElementPage* ShowPage(int pageKind);

    const LadderProgram& m_program;
    const BlockLiveValues* m_live;
    std::array<CElementPage*, kElementTabCount> m_pages{};
    int m_pageKind = ToolEmptyCoil;
    bool m_showing = false;
};

}  // namespace q730
