/*
 * Lists, for each dialog of the link, its resource name and the names of the controls that must
 * exist in it.
 */
#include "r640/link/ui/link_bundle.h"

#include "r640/link/ui/connect_dlg.h"
#include "r640/link/ui/station_dlgs.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/station_select_dlg.h"

namespace r640 {

// The table is built anew on each call and loads no dialog itself. Apart from the stock wxID
// names, the entries use the dialog classes' own constants, so a renamed control follows by
// itself, while a newly looked-up control or a new dialog has to be added by hand. This matters
// because dialogs such as CReadStationDlg test their controls for null and carry on without a
// missing one, so the gap would not show itself as a crash.
std::vector<BundleDialog> LinkBundleDialogs() {
    // Each entry pairs a resource with its controls. The stock buttons differ between dialogs: the
    // comparison list has only wxID_CANCEL, and the password dialogs only wxID_OK.
    return {
        {CConnectDlg::kResource,
         {CConnectDlg::kPortControl, CConnectDlg::kDeviceControl, CConnectDlg::kIpButton,
          CConnectDlg::kOtherButton, CConnectDlg::kBaudControl, CConnectDlg::kDataBitsControl,
          CConnectDlg::kParityControl, CConnectDlg::kStopBitsControl, CConnectDlg::kStationControl,
          CConnectDlg::kDisconnectButton, "wxID_OK", "wxID_CANCEL"}},
        {CReadStationDlg::kResource, {CReadStationDlg::kStationControl, "wxID_OK", "wxID_CANCEL"}},
        {CWriteStationsDlg::kResource,
         {CWriteStationsDlg::kStationControl, CWriteStationsDlg::kSingleControl,
          CWriteStationsDlg::kAllControl, "wxID_OK", "wxID_CANCEL"}},
        {CStationSelectDlg::kResource, {CStationSelectDlg::kStationControl, "wxID_OK", "wxID_CANCEL"}},
        {CSetIpDlg::kResource, {CSetIpDlg::kIpControl, CSetIpDlg::kNameControl, "wxID_OK"}},
        {CAssignIpDlg::kResource, {CAssignIpDlg::kMacControl, CAssignIpDlg::kIpControl, "wxID_OK"}},
        {CPasswordChangeDlg::kResource,
         {CPasswordChangeDlg::kOldControl, CPasswordChangeDlg::kNewControl,
          CPasswordChangeDlg::kConfirmControl, "wxID_OK"}},
        {CPasswordSetDlg::kResource,
         {CPasswordSetDlg::kPasswordControl, CPasswordSetDlg::kConfirmControl, "wxID_OK"}},
        {CPasswordInputDlg::kResource, {CPasswordInputDlg::kPasswordControl, "wxID_OK"}},
        {CCompareChoiceDlg::kResource,
         {CCompareChoiceDlg::kFactorySetControl, CCompareChoiceDlg::kFactoryReadControl,
          CCompareChoiceDlg::kSetReadControl, "wxID_OK", "wxID_CANCEL"}},
        {CCompareDlg::kResource,
         {CCompareDlg::kListControl, CCompareDlg::kSaveControl, CCompareDlg::kPrintControl, "wxID_CANCEL"}},
    };
}

}  // namespace r640
