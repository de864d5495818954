/*
 * Runs the two windows of a parameter comparison: a modal choice of the two value sets, and a list
 * window that shows the result, saves it as text and prints it. ShowDifferences feeds the list
 * window: it stores the differences, derives m_rows from them and fills the list in the same
 * order. Saving works from the stored differences, while printing and the screen reader texts work
 * from m_rows, so the two must be replaced together. Closing normally just hides the list window,
 * which keeps its contents until the next ShowDifferences.
 */
#include "shared/ui/compare_dlg.h"

#include <wx/filename.h>
#include <wx/print.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/base/atomic_file.h"
#include "shared/base/param_list_model.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/sheet_printout.h"
#include "shared/ui/wx_text.h"

namespace {

// The comparison's printout is laid out in the dots of a 300 dpi page.
constexpr int kCompareUnitsPerInch = 300;
// The column widths of the list; the name takes what is left.
constexpr int kCodeWidth = 50;
constexpr int kValueWidths[] = {70, 85};
// The name column never gets narrower than this, even when the columns together then need more
// room than the list has.
constexpr int kMinNameWidth = 120;

// The window of a list that takes the keys: the list's inner rows area,
// beside its header, which takes none.
wxWindow& KeysWindow(wxListCtrl& list) {
    for (wxWindow* child : list.GetChildren())
        if (child->AcceptsFocus()) return *child;
    // A list without such a child takes the keys itself. ReadRows compares the result with the
    // list to see whether positions need shifting.
    return list;
}

}  // namespace

// The radios are set when the dialog opens, in OnInitDialog, so a caller can still change m_nKind
// between construction and DoModal.
CCompareChoiceDlg::CCompareChoiceDlg(wxWindow* parent, bool connected) : m_connected(connected) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    // The order here gives m_nKind its meaning: index k in this array is the kind that OnOK
    // stores.
    const char* names[] = {kFactorySetControl, kFactoryReadControl, kSetReadControl};
    for (int k = 0; k < 3; ++k) m_buttons[k] = XRCCTRL(*this, names[k], wxRadioButton);
    Bind(wxEVT_INIT_DIALOG, &CCompareChoiceDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CCompareChoiceDlg::OnOK, this, wxID_OK);
    Fit();
    CentreOnParent();
}

void CCompareChoiceDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    // Kinds 1 and 2 need values read over the link. Without one, the default of 2 falls back to 0,
    // the radio that the loop below leaves enabled.
    if (!m_connected) m_nKind = 0;
    for (int k = 1; k < 3; ++k) {
        if (m_buttons[k]) m_buttons[k]->Enable(m_connected);
    }
    if (m_nKind >= 0 && m_nKind < 3 && m_buttons[m_nKind]) m_buttons[m_nKind]->SetValue(true);
}

void CCompareChoiceDlg::OnOK(wxCommandEvent&) {
    for (int k = 0; k < 3; ++k) {
        if (m_buttons[k] && m_buttons[k]->GetValue()) m_nKind = k;
    }
    EndModal(wxID_OK);
}

// The texts are copied, but printData is kept as a pointer: it may be null, and otherwise has to
// outlive the dialog.
CCompareDlg::CCompareDlg(wxWindow* parent, const CompareStrings& strings, wxPrintDialogData* printData)
    : m_strings(strings), m_printData(printData) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_list = XRCCTRL(*this, kListControl, wxListCtrl);
    m_none = FindWindow(XRCID(kNoneControl));
    if (m_none) {
        // The words are taken from the resource before the label is emptied, so that
        // ShowDifferences can put them back.
        m_noneText = m_none->GetLabel();
        if (!m_none->IsShown()) m_none->SetLabel(wxString());
    }
    Bind(wxEVT_BUTTON, &CCompareDlg::OnSave, this, XRCID(kSaveControl));
    Bind(wxEVT_BUTTON, &CCompareDlg::OnPrint, this, XRCID(kPrintControl));
    Bind(wxEVT_BUTTON, &CCompareDlg::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CCompareDlg::OnCloseWindow, this);
    // A screen reader reads the row the user moves to: its code, name and values.
    if (m_list) {
        m_list->Bind(wxEVT_LIST_ITEM_FOCUSED, &CCompareDlg::OnRowFocused, this);
        m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CCompareDlg::OnRowFocused, this);
        // And finds every row, the differences listed, before the user moves to one.
        SetAccessibleParts(
            KeysWindow(*m_list), [this] { return ReadRows(); }, [this](size_t row) { ChooseRow(row); },
            PartsKind::TreeItems);
    }
    Fit();
}

void CCompareDlg::OnRowFocused(wxListEvent& event) {
    event.Skip();
    // The index is checked before use, since a list event can carry -1 for no row.
    const long row = event.GetIndex();
    if (row < 0 || row >= static_cast<long>(m_rows.size())) return;
    const CompareRow& r = m_rows[static_cast<size_t>(row)];
    SetAccessibleCurrent(KeysWindow(*m_list), Wx(RowToRead({r.code, r.name, r.a, r.b})));
}

std::vector<AccessiblePart> CCompareDlg::ReadRows() const {
    std::vector<AccessiblePart> parts;
    if (!m_list) return parts;
    const wxWindow& keys = KeysWindow(*m_list);
    const wxRect visible(keys.GetClientSize());
    // Both counts bound the loop because m_rows is replaced before the list is refilled. With 5
    // rows in m_rows and 3 in the list so far, 3 parts are returned.
    for (size_t row = 0; row < m_rows.size() && row < static_cast<size_t>(m_list->GetItemCount()); ++row) {
        const CompareRow& r = m_rows[row];
        AccessiblePart part;
        part.name = Wx(RowToRead({r.code, r.name, r.a, r.b}));
        m_list->GetItemRect(static_cast<long>(row), part.area);
        // GetItemRect counts from the list's corner, the parts from that of the rows area. With
        // the rows area 24 pixels down, an item at y 30 moves to y 6.
        if (&keys != m_list) part.area.Offset(-keys.GetPosition());
        part.shown = visible.Intersects(part.area);
        part.selected = m_list->GetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED) != 0;
        parts.push_back(part);
    }
    return parts;
}

void CCompareDlg::ChooseRow(size_t row) {
    if (!m_list || row >= static_cast<size_t>(m_list->GetItemCount())) return;
    const long item = static_cast<long>(row);
    m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(item);
}

// The differences, the kind and m_rows are set before the list is looked at, so saving and
// printing work even if the resource has no list.
void CCompareDlg::ShowDifferences(DifferenceList differences, CompareKind kind) {
    m_differences = std::move(differences);
    m_kind = kind;
    m_rows = CompareRows(m_differences);
    // An empty table alone would leave the user wondering whether anything was compared.
    if (m_none && m_none->IsShown() != m_rows.empty()) {
        m_none->SetLabel(m_rows.empty() ? m_noneText : wxString());
        m_none->Show(m_rows.empty());
        // The words take up room only while shown, so the sizer has to share out the space again.
        Layout();
    }
    if (!m_list) return;
    m_list->Freeze();
    // ClearAll removes the columns too. They are built anew each time because the headings of the
    // value columns depend on the kind.
    m_list->ClearAll();
    SetAccessibleCurrent(KeysWindow(*m_list), wxString());
    const CompareTitles titles = TitlesOf(kind, m_strings);
    const wxString headings[] = {BundleText(m_strings.codeTitle), BundleText(m_strings.parameterTitle),
                                 Wx(titles.listA), Wx(titles.listB)};
    // A heading wider than its column widens it, so that it shows whole.
    auto fit = [this](const wxString& text, int width) {
        // A heading 80 pixels wide asks for 96, which replaces a column width of 70 but not one of
        // 100.
        return std::max(width, m_list->GetTextExtent(text).x + 16);
    };
    // The 0 only holds the place of the name column, whose width is worked out below.
    const int widths[] = {fit(headings[0], kCodeWidth), 0, fit(headings[2], kValueWidths[0]),
                          fit(headings[3], kValueWidths[1])};
    // With a client width of 500 and columns of 50, 70 and 85, the name gets 500 - 205 - 4 = 291.
    // At 300 only 91 would be left, so it gets 120.
    const int name =
        std::max(kMinNameWidth, m_list->GetClientSize().x - widths[0] - widths[2] - widths[3] - 4);
    for (int c = 0; c < 4; ++c)
        m_list->AppendColumn(headings[c], wxLIST_FORMAT_LEFT, c == 1 ? name : widths[c]);
    // List row and m_rows index have to stay equal, as OnRowFocused and ReadRows look rows up by
    // it. InsertItem creates the row with its first column, and the last SetItem moves on to the
    // next.
    long row = 0;
    for (const CompareRow& r : m_rows) {
        m_list->InsertItem(row, Wx(r.code));
        m_list->SetItem(row, 1, Wx(r.name));
        m_list->SetItem(row, 2, Wx(r.a));
        m_list->SetItem(row++, 3, Wx(r.b));
    }
    m_list->Thaw();
    // Announced last, when the list and m_rows agree again.
    AccessiblePartsChanged(KeysWindow(*m_list));
}

bool CCompareDlg::SaveTo(const std::string& path) {
    const std::string text = CompareText(m_differences, m_textCodeWidth);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::string reason;
    if (WriteFileAtomically(path, std::span<const uint8_t>(bytes, text.size()), &reason)) return true;
    Ui().ShowMessage(LoadString(m_strings.saveFailed) + "\n" + path + "\n" + reason, MessageKind::Error);
    return false;
}

PrintSheet CCompareDlg::Printout(PrintArea area) const {
    return ComparePrintout(m_rows, m_kind, m_strings, area);
}

void CCompareDlg::OnSave(wxCommandEvent&) {
    CFileDialog dialog(this, BundleFilter(m_strings.saveFilter, {"*.txt", "*.txt"}),
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT, BundleText(m_strings.saveName),
                       wxFileSelectorPromptStr, m_saveFolder);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt("txt");
    SaveTo(Std(name.GetFullPath()));
}

void CCompareDlg::OnPrint(wxCommandEvent&) {
    // The dialog works on a copy. The program's settings take over the user's choices only after a
    // successful print, so a cancelled one changes nothing.
    wxPrintDialogData data = m_printData ? *m_printData : wxPrintDialogData();
    data.EnableSelection(false);
    data.EnablePageNumbers(false);
    data.EnablePrintToFile(false);
    data.SetAllPages(true);
    wxPrinter printer(&data);
    CSheetPrintout printout("pdoc", kCompareUnitsPerInch, [this](PrintArea area) { return Printout(area); });
    if (printer.Print(this, &printout, true) && m_printData) *m_printData = printer.GetPrintDialogData();
}

void CCompareDlg::OnClose(wxCommandEvent&) {
    // The window stays for the next comparison.
    Hide();
}

void CCompareDlg::OnCloseWindow(wxCloseEvent& event) {
    // A close that cannot be refused goes on to the default handling. Otherwise the window is
    // hidden, as by its button.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    Hide();
}
