// The ladder view's element windows: the element editor on a coil and the
// symbol list.
#include <wx/toplevel.h>

#include "q730/document/q730_doc.h"
#include "q730/ladder/block_live_values.h"
#include "q730/ladder/elem_note.h"
#include "q730/ladder/ui/element_edit_dlg.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/ladder/ui/symbol_list_dlg.h"
#include "q730/shell/command_table.h"

namespace q730 {

namespace {

// The kinds of the usage table's buttons 32910 to 32915.
constexpr int kButtonKinds[] = {NoteKindI, NoteKindF, NoteKindM, NoteKindT, NoteKindC, NoteKindG};

}  // namespace

bool CPlcView::OpenElementEditor(CoilEdit& edit) {
    wxWindow* parent = m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr;
    // The pages show live values only while the program runs.
    const BlockLiveValues* live = Running() ? m_liveValues : nullptr;
    CElementEditDlg dlg(parent, Document().Ladder(), live);
    dlg.m_edit = edit;
    // The run timers skip their ticks while the editor is open.
    HoldTicks(true);
    const int answer = dlg.ShowModal();
    HoldTicks(false);
    if (answer != wxID_OK) return false;
    edit = dlg.m_edit;
    return true;
}

void CPlcView::BindSymbolList() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ToggleSymbolList(NoteKindI); },
        CommandWindowId(ladder::SymbolList));
    for (int id = ladder::SymbolListI; id <= ladder::SymbolListG; ++id) {
        const int kind = kButtonKinds[id - ladder::SymbolListI];
        m_canvas->Bind(
            wxEVT_BUTTON, [this, kind](wxCommandEvent&) { ToggleSymbolList(kind); }, CommandWindowId(id));
    }
}

void CPlcView::ToggleSymbolList(int kind) {
    if (m_symbolList && m_symbolList->IsShown()) {
        m_symbolList->Hide();
        return;
    }
    if (!m_symbolList) {
        SymbolListSource source;
        CQ730Doc& doc = Document();
        source.program = &doc.Ladder();
        source.notes = &doc.Notes();
        source.options = &m_options;
        source.setModified = [&doc] { doc.SetModifiedFlag(true); };
        source.redrawView = [this] {
            if (m_canvas) m_canvas->Refresh(false);
        };
        source.live = [this]() { return Running() ? m_liveValues : nullptr; };
        m_symbolList =
            new CSymbolListDlg(m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr, std::move(source));
    }
    m_symbolList->ShowKind(kind);
    m_symbolList->Show();
    m_symbolList->Raise();
}

}  // namespace q730
