// The R640's group parameter dialog (dialog 133 "R640 Parameter"): the pages
// of one parameter group as tabs for the project's model family, OK to commit
// them to the project, "Transmit Group" to write the group to one drive
// (enabled when the dialog opens while linked), "Small Keyboard" for the
// number pad that types into the page edit clicked last.
#pragma once

#include <functional>
#include <vector>

#include "r640/link/param_transfer.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/ui/small_keyboard_dlg.h"
#include "shared/pages/ui/para_group_dialog.h"
#include "shared/ui/resource_bundle.h"

namespace r640 {

class CR640Doc;
class DriveSession;

// What the opener gives: the project, the link (the session over the frame's
// transport holder and its LinkFields), the station question (empty: the
// Station Select dialog over the link's stations), and the parameter list's refresh.
struct ParaGroupContext {
    CR640Doc& document;
    CTransportHolder& transport;  // the frame's; the session exchanges on it
    DriveSession& session;
    PageLinkHooks link;
    // The list shows a group's rows again (group).
    std::function<void(int)> rowsChanged;
    // The list repaints a group's rows (their modified colours).
    std::function<void(int)> repaint;
};

class CParaGroupDlg : public ParaGroupDialogBase {
public:
    static constexpr const char* kResource = "IDD_PARA_GROUP";

    // The dialog of group `group` (0 to 13) opened at entry position
    // `startRow` (-1 from a menu); Built() says whether it may be shown.
    CParaGroupDlg(wxWindow* parent, const ParaGroupContext& context, int group, int startRow);
    ~CParaGroupDlg() override;
    bool Built() const { return m_built; }
    // The open small keyboard; null when none is open.
    CSmallKeyboardDlg* Keyboard() const { return m_keyboard; }
    // The edit the keyboard types into now: the listed edit clicked last, while its page lives.
    wxTextCtrl* KeypadEdit();
    void EndModal(int retCode) override;

    int m_nGroup;
    int m_nStartRow;
    bool m_bSecondFamily;

private:
    void OnSmallKeyboard(wxCommandEvent& event);
    void CloseKeyboard();

    CParamTransfer m_transfer;
    R640PageDrive m_drive;
    R640PageDocument m_document;
    CSmallKeyboardDlg* m_keyboard = nullptr;  // cleared when its window goes
    bool m_built = false;
};

// Opens the group parameter dialog of group 0 to 13 at an entry position
// (the parameter list's double click; -1 from the group commands), modally.
// True when OK closed it; the project is then marked modified. False for a
// group without pages for the project's family, for a project that lacks an
// entry its pages show (a message names it), and for Cancel.
bool OpenParaGroupDialog(wxWindow* parent, const ParaGroupContext& context, int group, int startRow);

// The dialogs of the bundle's pages-dialogs.xrc and the controls the code looks up.
std::vector<BundleDialog> PagesBundleDialogs();

}  // namespace r640
