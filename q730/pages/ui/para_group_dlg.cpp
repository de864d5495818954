/*
 * Builds the tabbed dialog of one parameter group and runs it modally. The constructor looks up
 * the group's table, wraps it in a GroupCore with the Q730 profiles and the dialog's own drive and
 * document seams, and lets the base class build the pages through MakeQ730Page.
 * OpenParaGroupDialog shows the result only if that build succeeded.
 */
#include "q730/pages/ui/para_group_dlg.h"

#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_profile.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/ui/para_pages.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

constexpr GroupDialogIds kIds{CParaGroupDlg::kResource, 1004, 1045, 1044};

}  // namespace

CParaGroupDlg::CParaGroupDlg(wxWindow* parent, const ParaGroupContext& context, int group, int startRow)
    : ParaGroupDialogBase(parent, kIds),
      m_nGroup(group),
      m_nStartRow(startRow),
      m_transfer(context.session),
      m_drive(context.session, m_transfer, context.link),
      m_document(context.document, context.rowsChanged, context.repaint) {
    SetTitle(BundleText(kStrGroupDialogCaption));
    // The link state is read once, when the dialog opens.
    if (wxWindow* transmit = TransmitButton()) transmit->Enable(context.session.State().connected);
    if (wxWindow* keypad = KeypadButton()) keypad->Hide();
    const GroupTable* table = GroupTableOf(group);
    // Leaving here keeps m_built false, so OpenParaGroupDialog does not show the dialog.
    if (!table) return;
    auto core =
        std::make_unique<GroupCore>(*table, Q730GroupProfile(), Q730PageProfile(), m_document, m_drive, -1);
    m_built = Build(std::move(core), MakeQ730Page, startRow);
}

// Members are destroyed after this body but before the base class, so child windows left to the
// base destructor would outlive m_drive and m_document.
CParaGroupDlg::~CParaGroupDlg() {
    // The pages use the seams below: they go first.
    DestroyChildren();
}

bool OpenParaGroupDialog(wxWindow* parent, const ParaGroupContext& context, int group, int startRow) {
    if (!GroupTableOf(group)) return false;
    CParaGroupDlg dialog(parent, context, group, startRow);
    if (!dialog.Built()) return false;
    const bool committed = dialog.ShowModal() == wxID_OK;
    // Cancel skips this, so it does not mark the project modified here.
    if (committed) context.document.SetModifiedFlag(true);
    return committed;
}

std::vector<BundleDialog> ParaGroupBundleDialogs() {
    return {{CParaGroupDlg::kResource, {"1004", "1045", "1044", "wxID_OK", "wxID_CANCEL"}}};
}

}  // namespace q730
