#include "q730/ladder/ui/ladder_bundle.h"

#include "q730/ladder/ui/analog_set_dlg.h"
#include "q730/ladder/ui/drive_status_dlg.h"
#include "q730/ladder/ui/input_status_tool.h"
#include "q730/ladder/ui/ladder_dialogs.h"

namespace q730 {

std::vector<BundleDialog> LadderBundleDialogs() {
    std::vector<const char*> lamps;
    for (int n = 1; n <= CInputStatusToolDlg::kInputs; ++n)
        lamps.push_back(CInputStatusToolDlg::InputControl(n));
    for (int n = 1; n <= CInputStatusToolDlg::kRelays; ++n)
        lamps.push_back(CInputStatusToolDlg::RelayControl(n));
    return {
        {CInputStatusToolDlg::kResource, lamps},
        // Its edits take the places of unknown controls, looked up by name when attached.
        {CAnalogSetDlg::kResource, {}},
        {CDriveStatusDlg::kResource,
         {CDriveStatusDlg::kValueControls[0], CDriveStatusDlg::kValueControls[1],
          CDriveStatusDlg::kValueControls[2], CDriveStatusDlg::kValueControls[3],
          CDriveStatusDlg::kValueControls[4], CDriveStatusDlg::kValueControls[5],
          CDriveStatusDlg::kValueControls[6], CDriveStatusDlg::kValueControls[7],
          CDriveStatusDlg::kValueControls[8], CDriveStatusDlg::kErrorControl, CDriveStatusDlg::kRunControl,
          CDriveStatusDlg::kDirectionControl}},
        {CEditContactDlg::kResource,
         {CEditContactDlg::kTabControl, CEditContactDlg::kGroupControl, CEditContactDlg::kLetterControl,
          CEditContactDlg::kRangeControl, CEditContactDlg::kNumberControl, CEditContactDlg::kOpenControl,
          CEditContactDlg::kClosedControl, "wxID_OK", "wxID_CANCEL"}},
        {CCommentDlg::kResource,
         {CCommentDlg::kLineControls[0], CCommentDlg::kLineControls[1], CCommentDlg::kLineControls[2],
          CCommentDlg::kLineControls[3], "wxID_OK", "wxID_CANCEL"}},
    };
}

}  // namespace q730
