/*
 * Runs the element editor: a notebook whose tabs start as empty holder panels and get their page
 * when first shown. OnInitDialog loads the page that m_edit names, and a tab change goes through
 * SelectTab, which loads that page's first element. OK gathers the current page's state into a
 * choice, checks it against the program and writes it back to m_edit if there is no conflict.
 * m_pageKind tells which page is current, so it has to follow each page change.
 */
#include "q730/ladder/ui/element_edit_dlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/ui/block_pages.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "shared/base/hex_digits.h"
#include "shared/ui/frame_show.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// Gives a new page without a window yet; ShowPage creates its panel, or deletes the page when that
// fails. Kinds without a page give null.
CElementPage* MakePage(int pageKind) {
    switch (pageKind) {
        case ToolQ:
            return new CCoilOutputPage;
        case ToolM:
            return new CCoilTypePage;
        case ToolT:
            return new CFunctionBlockPage;
        case ToolC:
            return new CCounterBlockDlg;
        case ToolG:
            return new CComparatorBlockDlg;
        case ToolF:
            return new CInverterBlockDlg;
        case ToolAs:
            return new CAsBlockDlg;
        case ToolMd:
            return new CMdBlockPage;
        default:
            return nullptr;
    }
}

// The digit of a key: '1'-'9', 'A'-'F' and the number pad's 1-9; -1 for others.
int KeyDigit(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code >= WXK_NUMPAD1 && code <= WXK_NUMPAD9) return code - WXK_NUMPAD0;
    // The limit of 0x7F keeps special key codes, which lie above it, from being cut down to a char
    // that looks like a digit.
    if (event.HasAnyModifiers() || code > 0x7F) return -1;
    return HexCharToNibble(static_cast<char>(code));
}

}  // namespace

CElementEditDlg::CElementEditDlg(wxWindow* parent, const LadderProgram& program, const BlockLiveValues* live)
    : m_program(program), m_live(live) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_tab = XRCCTRL(*this, kTabControl, wxNotebook);
    for (int tab = 0; tab < kElementTabCount; ++tab) {
        auto* holder = new wxPanel(m_tab, wxID_ANY);
        holder->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_tab->AddPage(holder, TabText(tab));
    }
    // The width grows with the number of tabs, and -1 leaves the height to the sizers.
    m_tab->SetMinSize(wxSize(kTabWidth * kElementTabCount, -1));
    Bind(wxEVT_INIT_DIALOG, &CElementEditDlg::OnInitDialog, this);
    // Bound after the tabs were added, so adding them cannot run SelectTab.
    m_tab->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CElementEditDlg::OnSelchangeTab, this);
    Bind(wxEVT_BUTTON, &CElementEditDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &CElementEditDlg::OnCharHook, this);
}

CElementPage* CElementEditDlg::Page(int pageKind) const {
    const int tab = TabOfPageKind(pageKind);
    return tab < 0 ? nullptr : m_pages[static_cast<size_t>(tab)];
}

CElementPage* CElementEditDlg::CurrentPage() const {
    return Page(m_pageKind);
}

CElementPage* CElementEditDlg::ShowPage(int pageKind) {
    const int tab = TabOfPageKind(pageKind);
    if (tab < 0) return nullptr;
    // A reference into m_pages, so that a page made here stays in its slot and is found again the
    // next time.
    CElementPage*& page = m_pages[static_cast<size_t>(tab)];
    if (!page) {
        page = MakePage(pageKind);
        wxWindow* holder = m_tab->GetPage(static_cast<size_t>(tab));
        if (page && !page->EnsureCreated(holder)) {
            // The slot goes back to null, so the tab stays empty and the next showing tries again.
            delete page;
            page = nullptr;
        }
        if (page) {
            page->SetLiveValues(m_live);
            holder->GetSizer()->Add(page, 1, wxEXPAND | wxALL, 4);
        }
    }
    // Set even when no page could be made. CurrentPage then gives null, and CheckAndStore treats
    // the choice as the empty coil.
    m_pageKind = pageKind;
    // SetSelection sends the page change event. Without the flag OnSelchangeTab would call
    // SelectTab, which loads element 0 and coil type 0 over what OnInitDialog is about to show.
    m_showing = true;
    m_tab->SetSelection(static_cast<size_t>(tab));
    m_showing = false;
    return page;
}

void CElementEditDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    const int coilType = CoilTypeFromModifier(m_edit.modifier);
    // A page kind without a tab is replaced by the empty coil, for which MakePage has no page, so
    // nothing is loaded below.
    CElementPage* page = ShowPage(TabOfPageKind(m_edit.page) < 0 ? ToolEmptyCoil : m_edit.page);
    if (page) {
        // The coil type and the block table go in before Load, which shows them. The number counts
        // from 1 and the index from 0, so number 3 loads index 2.
        page->SetCoilType(coilType);
        page->Fill(m_edit);
        page->Load(m_edit.number - 1);
    }
    Layout();
    FitClientArea(this);
    CentreOnParent();
    FocusPageNumber();
}

void CElementEditDlg::SelectTab(int tab) {
    CElementPage* page = ShowPage(PageKindOfTab(tab));
    if (!page) return;
    // Another tab starts on its first element with the page's edits dropped.
    page->SetCoilType(0);
    page->Fill(m_edit);
    page->Load(0);
    Layout();
    FitClientArea(this);
    FocusPageNumber();
}

void CElementEditDlg::OnSelchangeTab(wxBookCtrlEvent& event) {
    if (m_showing) return;
    SelectTab(event.GetSelection());
}

void CElementEditDlg::FocusPageNumber() {
    if (CElementPage* page = CurrentPage(); page && page->NumberList()) page->NumberList()->SetFocus();
}

bool CElementEditDlg::CheckAndStore() {
    CElementPage* page = CurrentPage();
    // Must come before the choice is built, since a page may hold input in its controls that
    // CoilType and Table do not give yet.
    if (page) page->StoreInputs();
    ElementEditChoice choice;
    choice.editedLine = m_edit.line;
    choice.slotKind = m_edit.slotKind;
    choice.slotNumber = m_edit.slotNumber;
    choice.pageKind = page ? m_pageKind : ToolEmptyCoil;
    choice.index = page ? page->Index() : 0;
    choice.coilType = page ? page->CoilType() : 0;
    // On a conflict m_edit is left as it was and OnOK keeps the dialog open for another choice.
    if (const auto conflict = CheckElementEdit(m_program, choice)) {
        ShowMessageBox(Wx(conflict->text), wxOK | wxICON_INFORMATION, this, BundleText(kStrLadderCaption));
        if (conflict->focusNumber) FocusPageNumber();
        return false;
    }
    ApplyElementEdit(choice, page ? page->Table() : nullptr, m_edit);
    return true;
}

void CElementEditDlg::OnOK(wxCommandEvent&) {
    if (CheckAndStore()) EndModal(wxID_OK);
}

void CElementEditDlg::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        // Enter runs the same checks as the OK button, whichever control has the focus.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        OnOK(ok);
        return;
    }
    if (code == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
        return;
    }
    CElementPage* page = CurrentPage();
    const int digit = KeyDigit(event);
    // KeyDigit's -1 and a plain 0 are both dropped here. NumberKey stands last because it changes
    // the state of the two-key rule, so it must not run unless the number list has the focus. A
    // key the page refuses goes on to the control.
    if (page && digit > 0 && wxWindow::FindFocus() == page->NumberList() && page->NumberKey(digit)) return;
    event.Skip();
}

}  // namespace q730
