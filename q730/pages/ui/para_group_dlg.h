// The Q730's group parameter dialog (dialog 133): the pages of one parameter
// group as tabs, OK to commit them to the project, "下载全组" to write the
// group to a drive (enabled when the dialog opens while connected).
#pragma once

#include <functional>
#include <vector>

#include "q730/link/param_transfer.h"
#include "q730/pages/page_seams.h"
#include "shared/pages/ui/para_group_dialog.h"
#include "shared/ui/resource_bundle.h"

namespace q730 {

class CQ730Doc;
class DriveSession;

// What the opener gives: the project, the link, the main frame's station
// question and parameter unlock, and the parameter list's refresh.
struct ParaGroupContext {
    CQ730Doc& document;
    DriveSession& session;
    PageLinkHooks link;
    // The list shows a group's rows again (group index).
    std::function<void(int)> rowsChanged;
    // The list repaints a group's rows (their modified colours).
    std::function<void(int)> repaint;
};

class CParaGroupDlg : public ParaGroupDialogBase {
public:
    static constexpr const char* kResource = "IDD_PARA_GROUP";

    // The dialog of group index `group` opened at entry position `startRow`;
    // Built() says whether it may be shown.
    CParaGroupDlg(wxWindow* parent, const ParaGroupContext& context, int group, int startRow);
    ~CParaGroupDlg() override;
    bool Built() const { return m_built; }

    int m_nGroup;
    int m_nStartRow;

private:
    CParamTransfer m_transfer;
    Q730PageDrive m_drive;
    Q730PageDocument m_document;
    bool m_built = false;
};

// Opens the group parameter dialog of a group (index) at an entry position
// (the parameter list's double click), modally. True when OK closed it; the
// project is then marked modified. False for a group whose pages are not
// built, for a project that lacks an entry its pages show (a message says
// so), and for Cancel.
bool OpenParaGroupDialog(wxWindow* parent, const ParaGroupContext& context, int group, int startRow);

// The dialog of the bundle and the controls the code looks up in it.
std::vector<BundleDialog> ParaGroupBundleDialogs();

}  // namespace q730
