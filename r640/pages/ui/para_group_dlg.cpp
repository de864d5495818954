/*
 * Shows one parameter group as a modal dialog and reports whether OK closed it.
 * OpenParaGroupDialog creates the dialog on the stack; its constructor finds the group's table,
 * wraps it in a GroupCore for the project's family and has the pages built through MakeR640Page.
 * The pages work through the drive and document members, which therefore have to outlive them. The
 * small keyboard is a separate window that asks KeypadEdit for its target, and EndModal closes it
 * before the dialog ends.
 */
#include "r640/pages/ui/para_group_dlg.h"

#include <wx/textctrl.h>

#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "r640/link/ui/link_bundle.h"
#include "r640/pages/group_tables.h"
#include "r640/pages/page_profile.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/small_keyboard.h"
#include "r640/pages/ui/para_pages.h"
#include "r640/pages/ui/small_keyboard_dlg.h"
#include "shared/ui/modal_opener_dlg.h"
#include "shared/ui/station_select_dlg.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

constexpr GroupDialogIds kIds{CParaGroupDlg::kResource, 1004, 1045, 1044};

// Without a question of the opener's, the Station Select dialog over the link's stations.
PageLinkHooks WithStationQuestion(PageLinkHooks hooks, wxWindow* parent, DriveSession& session) {
    if (hooks.selectStation) return hooks;
    hooks.selectStation = [parent, &session](int& station) {
        // The question holds the dialog's pointer and a reference to the session, so it may run
        // only while both live. On Cancel it returns false and leaves the station as it was.
        CStationSelectDlg dialog(wxGetTopLevelParent(parent), session.Fields().m_stations,
                                 kStrStationNotChosen);
        if (dialog.ShowModal() != wxID_OK) return false;
        station = dialog.m_nStation;
        return true;
    };
    return hooks;
}

}  // namespace

// m_drive is given m_transfer, and members are built in the order the class declares them, so
// m_transfer has to stay declared before m_drive.
CParaGroupDlg::CParaGroupDlg(wxWindow* parent, const ParaGroupContext& context, int group, int startRow)
    : ParaGroupDialogBase(parent, kIds),
      m_nGroup(group),
      m_nStartRow(startRow),
      m_bSecondFamily(context.session.Fields().m_nModelCode > kFirstFamilyLastCode),
      m_transfer(context.session),
      m_drive(context.transport, context.session, m_transfer, context.document,
              WithStationQuestion(context.link, this, context.session)),
      m_document(context.document, context.rowsChanged, context.repaint) {
    SetTitle(BundleText(kStrGroupCaption));
    // The link state is read once, when the dialog opens; a press tests it again.
    if (wxWindow* transmit = TransmitButton()) transmit->Enable(context.session.Fields().m_bLinked != 0);
    Bind(wxEVT_BUTTON, &CParaGroupDlg::OnSmallKeyboard, this, kIds.keypad);
    const GroupTable* table = GroupTableOf(group);
    const int family = m_bSecondFamily ? 1 : 0;
    // Leaving here keeps m_built false, and OpenParaGroupDialog then returns without showing the
    // dialog.
    if (!table || !GroupPagesBuilt(*table, family)) return;
    auto core = std::make_unique<GroupCore>(*table, R640GroupProfile(), R640PageProfile(), m_document,
                                            m_drive, family);
    m_built = Build(std::move(core), MakeR640Page, startRow);
}

CParaGroupDlg::~CParaGroupDlg() {
    CloseKeyboard();
    // The pages use the seams below: they go first.
    DestroyChildren();
}

wxTextCtrl* CParaGroupDlg::KeypadEdit() {
    const auto target = Keypad().Current();
    if (!target) return nullptr;
    for (int tab = 0; tab < PageCount(); ++tab) {
        // The target is a page core and a control number. Comparing cores by pointer means a
        // target whose page is gone matches no tab and gives null.
        if (Page(tab)->SharedCore() == target->first)
            return dynamic_cast<wxTextCtrl*>(Page(tab)->Control(target->second));
    }
    return nullptr;
}

void CParaGroupDlg::OnSmallKeyboard(wxCommandEvent&) {
    // At most one keyboard is open.
    if (m_keyboard && m_keyboard->IsShown()) return;
    m_keyboard = new CSmallKeyboardDlg(this, [this] { return KeypadEdit(); });
    m_keyboard->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events also travel up from the keyboard's own child windows, so the sender is
        // checked. An earlier, hidden keyboard that goes later does not clear the pointer to its
        // successor either.
        if (event.GetEventObject() == m_keyboard) m_keyboard = nullptr;
    });
    // Beside the dialog, where it hides none of the page's rows, whole on the screen.
    PlaceBesideMovingOpener(*m_keyboard, *this, wxPoint(8, GetSize().GetHeight() / 3));
    ReturnFocusOnHide(*m_keyboard, *this);
    m_keyboard->Show();
    if (wxTextCtrl* edit = KeypadEdit()) edit->SetFocus();
}

void CParaGroupDlg::CloseKeyboard() {
    CSmallKeyboardDlg* keyboard = m_keyboard;
    // Cleared before Destroy, so the second call, from the destructor after EndModal, finds
    // nothing to do.
    m_keyboard = nullptr;
    if (keyboard) keyboard->Destroy();
}

void CParaGroupDlg::EndModal(int retCode) {
    // OK, Cancel and the close box end the keyboard with the dialog, and its target.
    CloseKeyboard();
    Keypad().Clear();
    ParaGroupDialogBase::EndModal(retCode);
}

bool OpenParaGroupDialog(wxWindow* parent, const ParaGroupContext& context, int group, int startRow) {
    if (!GroupTableOf(group)) return false;
    CParaGroupDlg dialog(parent, context, group, startRow);
    if (!dialog.Built()) return false;
    const bool committed = dialog.ShowModal() == wxID_OK;
    if (committed) context.document.SetModifiedFlag(true);
    return committed;
}

std::vector<BundleDialog> PagesBundleDialogs() {
    // These names repeat the numbers in kIds and the key ids 1046 to 1056 of small_keyboard.h; a
    // changed id has to be changed here too.
    return {{CParaGroupDlg::kResource, {"1004", "1045", "1044", "wxID_OK", "wxID_CANCEL"}},
            {CSmallKeyboardDlg::kResource,
             {"1046", "1047", "1048", "1049", "1050", "1051", "1052", "1053", "1054", "1055", "1056"}}};
}

}  // namespace r640
