// The small dialogs of the ladder editor and the drop list of the element
// editor's pages: the contact dialog (159), the comment dialog (169) and
// CNotifyComboBox. Each dialog moves data between its controls and plain
// members; the caller fills the members, shows the dialog and reads them
// after OK.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <cstdint>
#include <string>

namespace q730 {

// The width a tab of one to three characters takes in the GTK themes, for the
// ladder dialogs' notebooks whose tabs all show side by side.
inline constexpr int kTabWidth = 66;

class CEditContactDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_EDIT_CONTACT";
    static constexpr const char* kTabControl = "IDC_CONTACT_TAB";
    static constexpr const char* kGroupControl = "IDC_KIND_GROUP";
    static constexpr const char* kLetterControl = "IDC_KIND_LETTER";
    static constexpr const char* kRangeControl = "IDC_NUMBER_RANGE";
    static constexpr const char* kNumberControl = "IDC_NUMBER";
    static constexpr const char* kOpenControl = "IDC_STR";
    static constexpr const char* kClosedControl = "IDC_STR_NOT";
    // Tabs: I, Q, M, T, C, G, F, D, the horizontal wire, the empty slot.
    static constexpr int kEdgeTab = 7;
    static constexpr int kWireTab = 8;
    static constexpr int kEmptyTab = 9;

    explicit CEditContactDlg(wxWindow* parent);

    // The slot's letter, two digits and connector: set before the dialog is
    // shown, the choice after OK.
    std::array<uint8_t, 4> m_slot{};
    // Shift was held at the key that opened the dialog: "STR NOT" is preset.
    bool m_bShift = false;
    // Set by OK: 1 for a normally-open contact ("STR").
    int m_nNormallyOpen = 1;

    // Shows the slot in the controls (the dialog does so when it opens).
    void ShowSlot();
    // What choosing a tab does: its kind, its numbers with the first chosen.
    void SelectTab(int tab);
    // Takes the choice from the controls into m_slot (OK does so).
    void StoreChoice();
    // A hex digit key (1 to 15) typed on the number list: one digit chooses
    // that number, a second one right after it the number of both digits
    // when there is such an element.
    void TypeDigit(int digit);

    wxNotebook* m_tab = nullptr;
    wxStaticText* m_group = nullptr;
    wxStaticText* m_letter = nullptr;
    wxStaticText* m_range = nullptr;
    wxChoice* m_number = nullptr;
    wxRadioButton* m_open = nullptr;
    wxRadioButton* m_closed = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnSelchangeTab(wxBookCtrlEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnOK(wxCommandEvent& event);
    void ShowKind(int tab);
    void SetTypes(bool open, bool enabled);

    int m_pendingDigit = -1;
};

class CCommentDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_COMMENT";
    static constexpr const char* kLineControls[4] = {"IDC_LINE1", "IDC_LINE2", "IDC_LINE3", "IDC_LINE4"};

    explicit CCommentDlg(wxWindow* parent);

    // The four texts: filled by the caller, the edited texts after OK.
    std::array<std::string, 4> m_lines;

    // Shows the texts in the edits (the dialog does so when it opens).
    void ShowLines();
    // Takes the texts from the edits (OK does so).
    void StoreLines();

    std::array<wxTextCtrl*, 4> m_edits{};

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnChangeLine(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    // The text each edit held before the last change: a line that would
    // pass its stored size takes it back.
    std::array<wxString, 4> m_previous;
};

// A selection change of a CNotifyComboBox, sent to its parent once the list is
// done with it; the event's int is 1073 + the list's mode.
wxDECLARE_EVENT(EVT_NOTIFY_SELECTION, wxCommandEvent);

// The drop list of the element editor's pages: a selection change reaches the
// page as EVT_NOTIFY_SELECTION with 1073 + mode (modes 1 to 7), never as the
// list's own selection command.
class CNotifyComboBox : public wxChoice {
public:
    CNotifyComboBox();
    CNotifyComboBox(wxWindow* parent, wxWindowID id);

    void SetMode(int mode) { m_nMode = mode; }
    int Mode() const { return m_nMode; }

private:
    void OnSelchange(wxCommandEvent& event);

    int m_nMode = 0;

    wxDECLARE_DYNAMIC_CLASS(CNotifyComboBox);
};

}  // namespace q730
