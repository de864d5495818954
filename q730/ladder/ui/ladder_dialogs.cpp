/*
 * Edits one contact slot or four comment lines in modal dialogs, and gives the element editor a
 * drop list that reports its changes late. In both dialogs the caller fills plain members after
 * construction, the init event copies them into the controls, and OK copies the controls back
 * before the dialog ends. Cancel runs no store, so the members keep what the caller put there. In
 * the contact dialog the tab index ties everything together: it selects the row of kKinds that
 * decides the letter, the numbers and whether open or closed can be chosen.
 */
#include "q730/ladder/ui/ladder_dialogs.h"

#include <wx/xrc/xmlres.h>

#include <cctype>
#include <cstdio>

#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/operand_text.h"
#include "shared/base/hex_digits.h"
#include "shared/ui/frame_show.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// One row per notebook tab, indexed by the tab number, so the rows must keep the order of the
// pages.
struct ContactKind {
    char letter;
    const char* range;
    // Zero means the kind has no numbers: the range and the number list are then disabled.
    int count;
    int groupText;
};

// By tab: the kind letter, the range shown, the numbers listed and the group text.
constexpr ContactKind kKinds[] = {
    {'I', "01~06", 6, kStrContactKindI},     {'Q', "01~03", 3, kStrContactKindI + 1},
    {'M', "01~0F", 15, kStrContactKindM},    {'T', "01~08", 8, kStrContactKindI + 3},
    {'C', "01~08", 8, kStrContactKindI + 4}, {'G', "01~08", 8, kStrContactKindI + 5},
    {'F', "01~08", 8, kStrContactKindI + 6}, {'D', " ", 0, kStrContactKindI + 7},
    {' ', " ", 0, kStrContactKindI + 8},     {' ', " ", 0, kStrContactKindI + 9},
};

// Case is ignored, so 'm' and 'M' both give tab 2. The search stops at kEdgeTab because the two
// rows after it carry a blank letter; a blank or unknown letter gives the empty tab.
int TabOfLetter(uint8_t letter) {
    if (letter == '-') return CEditContactDlg::kWireTab;
    const char upper = static_cast<char>(std::toupper(letter));
    for (int tab = 0; tab <= CEditContactDlg::kEdgeTab; ++tab) {
        if (kKinds[tab].letter == upper) return tab;
    }
    return CEditContactDlg::kEmptyTab;
}

wxString HexDigits(int number) {
    return HexNamed("", number);
}

}  // namespace

CEditContactDlg::CEditContactDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_tab = XRCCTRL(*this, kTabControl, wxNotebook);
    m_group = XRCCTRL(*this, kGroupControl, wxStaticText);
    m_letter = XRCCTRL(*this, kLetterControl, wxStaticText);
    m_range = XRCCTRL(*this, kRangeControl, wxStaticText);
    m_number = XRCCTRL(*this, kNumberControl, wxChoice);
    m_open = XRCCTRL(*this, kOpenControl, wxRadioButton);
    m_closed = XRCCTRL(*this, kClosedControl, wxRadioButton);
    // GTK scrolls tabs that do not fit; the ten kinds are to show side by side.
    if (m_tab) m_tab->SetMinSize(wxSize(kTabWidth * static_cast<int>(m_tab->GetPageCount()), -1));
    // Filling waits for this event because the caller sets m_slot and m_bShift only after the
    // constructor has returned.
    Bind(wxEVT_INIT_DIALOG, &CEditContactDlg::OnInitDialog, this);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CEditContactDlg::OnSelchangeTab, this, XRCID(kTabControl));
    Bind(wxEVT_CHAR_HOOK, &CEditContactDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, &CEditContactDlg::OnOK, this, wxID_OK);
    FitClientArea(this);
    CentreOnParent();
}

void CEditContactDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    ShowSlot();
}

void CEditContactDlg::ShowKind(int tab) {
    const ContactKind& kind = kKinds[tab];
    m_letter->SetLabel(tab <= kEdgeTab ? wxString(kind.letter) : wxString(" "));
    m_range->SetLabel(kind.range);
    m_range->Enable(kind.count > 0);
    m_group->SetLabel(BundleText(kind.groupText));
    m_number->Clear();
    for (int n = 1; n <= kind.count; ++n) m_number->Append(HexDigits(n));
    m_number->Enable(kind.count > 0);
    if (kind.count > 0) m_number->SetSelection(0);
    // A digit typed for the previous kind must not combine with one typed for this kind.
    m_pendingDigit = -1;
    Layout();
}

void CEditContactDlg::SetTypes(bool open, bool enabled) {
    m_open->SetValue(open);
    m_closed->SetValue(!open);
    m_open->Enable(enabled);
    m_closed->Enable(enabled);
}

void CEditContactDlg::ShowSlot() {
    const int tab = TabOfLetter(m_slot[0]);
    // Changing the page here must not run the tab's own presets.
    m_tab->ChangeSelection(static_cast<size_t>(tab));
    ShowKind(tab);
    if (kKinds[tab].count > 0) {
        const int high = HexCharToNibble(static_cast<char>(m_slot[1]));
        const int low = HexCharToNibble(static_cast<char>(m_slot[2]));
        // The digits are hexadecimal: '0' and 'A' make 10, which is entry 9 for M. For I, 10 is
        // above the count of 6, so the first entry is chosen instead. An unreadable digit counts
        // as number 1.
        const int number = high < 0 || low < 0 ? 1 : high * 16 + low;
        m_number->SetSelection(number >= 1 && number <= kKinds[tab].count ? number - 1 : 0);
    }
    const bool element = tab <= kEdgeTab;
    // A lower-case letter means normally closed. The Shift preset applies only to element tabs,
    // and it also turns an upper-case letter to closed.
    SetTypes(!(std::islower(m_slot[0]) || (element && m_bShift)), element);
}

void CEditContactDlg::SelectTab(int tab) {
    ShowKind(tab);
    SetTypes(true, tab <= kEdgeTab);
}

void CEditContactDlg::OnSelchangeTab(wxBookCtrlEvent& event) {
    SelectTab(event.GetSelection());
}

void CEditContactDlg::StoreChoice() {
    m_nNormallyOpen = m_open->GetValue() ? 1 : 0;
    const int tab = m_tab->GetSelection();
    // On tabs without numbers the selection is -1 and these digits mean nothing; the branches for
    // those tabs below replace the whole slot.
    const wxString digits = HexDigits(m_number->GetSelection() + 1);
    m_slot = {' ', static_cast<uint8_t>(digits[0]), static_cast<uint8_t>(digits[1]), LadderLine::Wire};
    if (tab < kEdgeTab) {
        // The contact type travels in the letter's case: input 3 is stored as 'I', '0', '3' when
        // open and as 'i', '0', '3' when closed.
        const char letter = kKinds[tab].letter;
        m_slot[0] = static_cast<uint8_t>(m_nNormallyOpen ? letter : std::tolower(letter));
    } else if (tab == kEdgeTab) {
        m_slot = {static_cast<uint8_t>(m_nNormallyOpen ? 'D' : 'd'), '-', '-', LadderLine::Wire};
    } else if (tab == kWireTab) {
        m_slot = {'-', '-', '-', '-'};
    } else {
        m_slot = {' ', ' ', ' ', LadderLine::NoWire};
    }
}

void CEditContactDlg::OnOK(wxCommandEvent&) {
    StoreChoice();
    EndModal(wxID_OK);
}

// On M, typing 1 chooses number 1 and keeps the digit. A following 2 makes 1 * 16 + 2 = 18, above
// the count of 15, so it stands alone and chooses number 2. Either way the second digit ends the
// entry. A digit above the count, such as 9 on I, leaves the selection as it is.
void CEditContactDlg::TypeDigit(int digit) {
    const int tab = m_tab->GetSelection();
    const int count = tab >= 0 && tab < kEdgeTab ? kKinds[tab].count : 0;
    if (count == 0 || digit < 1) return;
    int entry = digit - 1;
    if (m_pendingDigit >= 0) {
        const int both = m_pendingDigit * 16 + digit;
        if (both <= count) entry = both - 1;
        m_pendingDigit = -1;
    } else {
        m_pendingDigit = digit;
    }
    if (entry < count) m_number->SetSelection(entry);
}

void CEditContactDlg::OnCharHook(wxKeyEvent& event) {
    const int digit = VirtualKeyToNibble(event.GetKeyCode());
    // Keys that are not taken must be skipped, or Tab, Enter and the arrows would stop working.
    // Digits that are taken are not skipped, so the list's own key search does not act on them as
    // well.
    if (FindFocus() != m_number || digit < 1) {
        m_pendingDigit = -1;
        event.Skip();
        return;
    }
    TypeDigit(digit);
}

CCommentDlg::CCommentDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = XRCCTRL(*this, kLineControls[i], wxTextCtrl);
        if (m_edits[i]) m_edits[i]->Bind(wxEVT_TEXT, &CCommentDlg::OnChangeLine, this);
    }
    Bind(wxEVT_INIT_DIALOG, &CCommentDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CCommentDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CCommentDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    ShowLines();
}

void CCommentDlg::ShowLines() {
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_previous[i] = Wx(m_lines[i]);
        // ChangeValue sends no text event, so filling the edits does not run OnChangeLine.
        m_edits[i]->ChangeValue(m_previous[i]);
    }
}

void CCommentDlg::OnChangeLine(wxCommandEvent& event) {
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i] != event.GetEventObject()) continue;
        const wxString text = m_edits[i]->GetValue();
        // A comment text is stored in 52 bytes with its NUL.
        if (Std(text).size() > kCommentTextBytes) {
            m_edits[i]->ChangeValue(m_previous[i]);
            m_edits[i]->SetInsertionPointEnd();
        } else {
            m_previous[i] = text;
        }
    }
}

void CCommentDlg::StoreLines() {
    for (size_t i = 0; i < m_edits.size(); ++i) m_lines[i] = Std(m_edits[i]->GetValue());
}

void CCommentDlg::OnOK(wxCommandEvent&) {
    StoreLines();
    EndModal(wxID_OK);
}

wxDEFINE_EVENT(EVT_NOTIFY_SELECTION, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CNotifyComboBox, wxChoice);

CNotifyComboBox::CNotifyComboBox() {
    Bind(wxEVT_CHOICE, &CNotifyComboBox::OnSelchange, this);
}

CNotifyComboBox::CNotifyComboBox(wxWindow* parent, wxWindowID id) : wxChoice(parent, id) {
    Bind(wxEVT_CHOICE, &CNotifyComboBox::OnSelchange, this);
}

// The event is not skipped, so the page does not get the plain choice event. A list whose mode was
// never set stays silent, as mode 0 is out of range.
void CNotifyComboBox::OnSelchange(wxCommandEvent&) {
    if (m_nMode < 1 || m_nMode > 7) return;
    // The page acts once the list has finished with its own change.
    CallAfter([this] {
        wxCommandEvent notify(EVT_NOTIFY_SELECTION, GetId());
        // Gives 1074 for mode 1 up to 1080 for mode 7. The mode is read when the queued call runs,
        // not when the selection changed.
        notify.SetInt(1073 + m_nMode);
        notify.SetEventObject(this);
        if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(notify);
    });
}

}  // namespace q730
