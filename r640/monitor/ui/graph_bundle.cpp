/*
 * Pairs dialogs with their control names, taking resource names from the dialog classes' own
 * constants so that a change there carries over.
 */
#include "r640/monitor/ui/graph_bundle.h"

#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "shared/trend/ui/curve_settings_dlg.h"

namespace r640 {

std::vector<BundleDialog> GraphBundleDialogs() {
    return {{CGraphMonitorDlg::kResource, {"IDC_BAND"}},
            {CSetTimeDlg::kResource,
             {CTimeSpanDlg::kMinutesControl, CTimeSpanDlg::kSecondsControl, "wxID_OK", "wxID_CANCEL"}},
            CurveSettingsBundleDialog()};
}

}  // namespace r640
