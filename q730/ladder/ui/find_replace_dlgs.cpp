/*
 * Connects the find and replace dialogs to the ladder view. The find dialog turns its input into
 * target texts, searches the view's document and moves the view's cursor to the cell found, at
 * once or after a click in the result list. The replace dialog hands its texts and direction to a
 * LadderReplacer, which calls back into the dialog for questions, messages and cursor moves.
 * Cancel hides either dialog, so its input is still there when it is shown again.
 */
#include "q730/ladder/ui/find_replace_dlgs.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "q730/document/q730_doc.h"
#include "q730/ladder/ui/plc_view.h"
#include "shared/base/string_table.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// Texts of find and replace.
constexpr int kStrElementColumn = 61465;
constexpr int kStrLineColumn = 61466;
constexpr int kStrElementNotFound = 61467;
constexpr int kStrSymbolNotFound = 61468;
constexpr int kStrNotFoundEnd = 61469;
constexpr int kStrFindCaption = 61470;
constexpr int kStrInvalidStart = 61481;
constexpr int kStrInvalidCaption = 61482;
constexpr int kStrInvalidEnd = 61483;
constexpr int kStrReplaceQuestion = 61486;
constexpr int kStrReplaceRefused = 61487;
constexpr int kStrCoilUsed = 61488;

void ShowError(wxWindow* parent, const wxString& caption, const wxString& text) {
    CErrorDlg dlg(parent);
    dlg.m_strCaption = caption;
    dlg.m_strText = text;
    dlg.DoModal();
}

// The dialog's OK button counts as yes; closing it in another way counts as no.
bool AskYesNo(wxWindow* parent, const wxString& text) {
    CMessageDlg dlg(parent);
    dlg.m_strText = text;
    return dlg.DoModal() == wxID_OK;
}

}  // namespace

// The run-time class information lets the XRC loader create this class by its name in the
// resource.
wxIMPLEMENT_DYNAMIC_CLASS(CFindResultList, wxListCtrl);

int CFindResultList::HitTestCell(const wxPoint& point, int* column) const {
    // The column is set first, so the caller gets 0 even when no row is hit.
    if (column) *column = 0;
    int flags = 0;
    const long hit = HitTest(point, flags);
    if (!InReportView()) return static_cast<int>(hit);
    const long first = GetTopItem();
    // The search covers just the rows in sight. With top row 0, 10 rows per page and 3 items, last
    // is 2; with an empty list it is -1 and the loop does not run.
    const long last = std::min<long>(first + GetCountPerPage(), GetItemCount() - 1);
    for (long row = first; row <= last; ++row) {
        wxRect bounds;
        if (!GetItemRect(row, bounds) || !bounds.Contains(point)) continue;
        // The row's left edge already includes horizontal scrolling, so the columns are measured
        // from it and not from the client area.
        int left = bounds.x;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int width = GetColumnWidth(c);
            // Both edges count, so a point on a border belongs to the column on its left. The
            // zero-width first column is hit at its single edge position alone.
            if (point.x >= left && point.x <= left + width) {
                if (column) *column = c;
                return static_cast<int>(row);
            }
            left += width;
        }
    }
    return -1;
}

CFindDlg::CFindDlg(wxWindow* parent, CPlcView& view) : m_view(view) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_byElement = XRCCTRL(*this, kByElement, wxRadioButton);
    m_bySymbol = XRCCTRL(*this, kBySymbol, wxRadioButton);
    m_element = XRCCTRL(*this, kElementText, wxTextCtrl);
    m_symbol = XRCCTRL(*this, kSymbolText, wxTextCtrl);
    m_up = XRCCTRL(*this, kUp, wxRadioButton);
    m_list = XRCCTRL(*this, kResultList, CFindResultList);
    if (m_list) {
        // Before the layout the list may have no width yet; 240 then stands in and gives columns
        // of 160 and 80.
        const int width = m_list->GetClientSize().x > 0 ? m_list->GetClientSize().x : 240;
        // Column 0 is empty and has no width, so the visible texts are in columns 1 and 2, which
        // FindAll fills.
        m_list->AppendColumn("", wxLIST_FORMAT_CENTRE, 0);
        m_list->AppendColumn(BundleText(kStrElementColumn), wxLIST_FORMAT_CENTRE, width * 2 / 3);
        m_list->AppendColumn(BundleText(kStrLineColumn), wxLIST_FORMAT_CENTRE, width / 3);
        m_list->Bind(wxEVT_LEFT_DOWN, &CFindDlg::OnListLeftDown, this);
    }
    // Matches the search by element; OnMode switches the two fields when the other radio button is
    // chosen.
    if (m_symbol) m_symbol->Enable(false);
    Bind(wxEVT_RADIOBUTTON, &CFindDlg::OnMode, this, XRCID(kByElement));
    Bind(wxEVT_RADIOBUTTON, &CFindDlg::OnMode, this, XRCID(kBySymbol));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { FindNext(); }, XRCID(kFindNext));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { FindAll(); }, XRCID(kFindAll));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CFindDlg::OnCharHook, this);
    ShowSmall(true);
    CentreOnParent();
    if (m_element) m_element->SetFocus();
}

void CFindDlg::ShowSmall(bool small) {
    // The small dialog ends at the etched line; find all shows the list below it.
    if (m_list) m_list->Show(!small);
    // Sizers leave out hidden windows, so Fit shrinks the dialog when the list is hidden and
    // enlarges it when the list is shown.
    GetSizer()->Layout();
    Fit();
}

void CFindDlg::OnMode(wxCommandEvent&) {
    const bool bySymbol = m_bySymbol && m_bySymbol->GetValue();
    if (m_element) m_element->Enable(!bySymbol);
    if (m_symbol) m_symbol->Enable(bySymbol);
}

void CFindDlg::OnCharHook(wxKeyEvent& event) {
    // Enter neither closes the dialog nor presses a button.
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) return;
    event.Skip();
}

// A symbol can stand for several elements, so its search may have several targets. A search by
// element has exactly one, normalised according to whether all matches are wanted.
std::vector<std::string> CFindDlg::Targets(bool findAll) const {
    if (m_bySymbol && m_bySymbol->GetValue())
        return SymbolTargets(m_view.Document().Notes(), Std(m_symbol->GetValue()));
    return {NormaliseFindText(Std(m_element->GetValue()), findAll)};
}

void CFindDlg::ShowNotFound(const std::string& text) {
    const bool bySymbol = m_bySymbol && m_bySymbol->GetValue();
    ShowError(this, BundleText(kStrFindCaption),
              BundleText(bySymbol ? kStrSymbolNotFound : kStrElementNotFound) + Wx(text) +
                  BundleText(kStrNotFoundEnd));
}

void CFindDlg::FindNext() {
    // Results of an earlier find all go away in both the list and m_results, which must stay in
    // step because a row number is used as an index into m_results.
    if (m_list) m_list->DeleteAllItems();
    m_results.clear();
    const bool bySymbol = m_bySymbol && m_bySymbol->GetValue();
    // Kept as typed for the message, since Targets gives the normalised text.
    const std::string typed = Std(bySymbol ? m_symbol->GetValue() : m_element->GetValue());
    const bool down = !(m_up && m_up->GetValue());
    // The search starts from the editor's cursor, and a match moves that cursor, so pressing the
    // button again goes on from there.
    const std::optional<LadderCellPos> found =
        FindNextCell(m_view.Document(), m_view.Editor().Cursor(), Targets(false), down);
    if (!found) {
        ShowNotFound(typed);
        return;
    }
    m_view.ShowCursorAt(*found);
}

void CFindDlg::FindAll() {
    // The list is shown before the search, so it is visible even when nothing is found.
    ShowSmall(false);
    const std::vector<std::string> targets = Targets(true);
    m_results = FindAllCells(m_view.Document(), targets);
    m_list->DeleteAllItems();
    for (const FindResult& result : m_results) {
        // Rows are added at the end, in the order of m_results, which GoToResult relies on.
        const long row = m_list->InsertItem(m_list->GetItemCount(), "");
        m_list->SetItem(row, 1, Wx(result.text));
        // Lines count from 1 on screen and have at least three digits: displayLine 6 is shown as
        // 007.
        m_list->SetItem(row, 2, wxString::Format("%.3d", result.displayLine + 1));
    }
    if (m_results.empty()) {
        const bool bySymbol = m_bySymbol && m_bySymbol->GetValue();
        // For an element the message shows the normalised target, where FindNext shows the text as
        // typed.
        const std::string text =
            bySymbol ? Std(m_symbol->GetValue()) : (targets.empty() ? "" : targets.front());
        ShowNotFound(" " + text + " ");
    }
    m_list->Refresh();
}

void CFindDlg::GoToResult(long row) {
    // HitTestCell gives -1 for a click beside the rows, which ends here without moving the cursor.
    if (row < 0 || row >= static_cast<long>(m_results.size())) return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const FindResult& result = m_results[static_cast<size_t>(row)];
    m_view.ShowCursorAt({result.column, result.displayLine});
}

void CFindDlg::OnListLeftDown(wxMouseEvent& event) {
    // Skip lets the list handle the click too, so its own selection and focus keep working.
    event.Skip();
    GoToResult(m_list->HitTestCell(event.GetPosition()));
}

CReplaceDlg::CReplaceDlg(wxWindow* parent, CPlcView& view)
    : m_view(view), m_replacer(view.Document(), view.Editor(), *this) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_find = XRCCTRL(*this, kFindText, wxTextCtrl);
    m_new = XRCCTRL(*this, kNewText, wxTextCtrl);
    m_up = XRCCTRL(*this, kUp, wxRadioButton);
    m_all = XRCCTRL(*this, kAll, wxRadioButton);
    // This handler does not skip the event, so the standard OK handling that would close the
    // dialog does not run.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Next(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ReplaceAll(); }, XRCID(kReplaceAll));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
    Fit();
    CentreOnParent();
}

// Down is the answer when neither of the other two buttons is chosen or present.
ReplaceDirection CReplaceDlg::Direction() const {
    if (m_up && m_up->GetValue()) return ReplaceDirection::Up;
    if (m_all && m_all->GetValue()) return ReplaceDirection::All;
    return ReplaceDirection::Down;
}

void CReplaceDlg::Next() {
    // The replacer may call AskReplace, AskRefused or ShowCursor before this returns; AfterEdit
    // then brings the view up to date with the outcome.
    m_replacer.Next(Std(m_find->GetValue()), Std(m_new->GetValue()), Direction());
    m_view.AfterEdit();
}

void CReplaceDlg::ReplaceAll() {
    m_replacer.ReplaceAll(Std(m_find->GetValue()), Std(m_new->GetValue()), Direction());
    m_view.AfterEdit();
}

void CReplaceDlg::ShowInvalidText(const std::string& typed) {
    // The caption is put together from the same start and end texts as the message, with a fixed
    // middle part in place of the typed text.
    ShowError(this,
              BundleText(kStrInvalidStart) + BundleText(kStrInvalidCaption) + BundleText(kStrInvalidEnd),
              BundleText(kStrInvalidStart) + Wx(typed) + BundleText(kStrInvalidEnd));
}

void CReplaceDlg::ShowNotFound(const std::string& findText) {
    ShowError(this, BundleText(kStrFindCaption),
              BundleText(kStrElementNotFound) + Wx(findText) + BundleText(kStrNotFoundEnd));
}

bool CReplaceDlg::AskReplace(const std::string& findTyped, const std::string& newTyped) {
    // The question comes up in the middle of a replacement, before Next or ReplaceAll reaches its
    // own AfterEdit, so the view is updated here first.
    m_view.AfterEdit();
    // The bundle text serves as the format, so it has to hold two string placeholders, the text to
    // find first and the new one second.
    return AskYesNo(this, wxString::Format(BundleText(kStrReplaceQuestion), Wx(findTyped), Wx(newTyped)));
}

bool CReplaceDlg::AskRefused(const std::string& findText, const std::string& newText,
                             const std::string& used) {
    wxString text = wxString::Format(BundleText(kStrReplaceRefused), Wx(findText), Wx(newText));
    // The coil text is added as a second line when the replacer names a used coil; an empty name
    // leaves the question on its own.
    if (!used.empty()) text += "\n" + wxString::Format(BundleText(kStrCoilUsed), Wx(used));
    return AskYesNo(this, text);
}

void CReplaceDlg::ShowCursor(LadderCellPos cursor) {
    m_view.ShowCursorAt(cursor);
}

}  // namespace q730
