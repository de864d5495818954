#include "r640/monitor/ui/graph_bundle.h"

#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "shared/trend/ui/curve_settings_dlg.h"

namespace r640 {

std::vector<BundleDialog> GraphBundleDialogs() {
    std::vector<BundleDialog> dialogs{
        {CGraphMonitorDlg::kResource, {CGraphMonitorDlg::kBandControl}},
        {CSetTimeDlg::kResource,
         {CSetTimeDlg::kMinutesControl, CSetTimeDlg::kSecondsControl, "wxID_OK", "wxID_CANCEL"}},
    };
    BundleDialog curves{CCurveSettingsDlg::kResource,
                        {CCurveSettingsDlg::kStationControl, "wxID_OK", "wxID_CANCEL"}};
    for (size_t k = 0; k < kTrendCurves; ++k) {
        for (const char* control : {CCurveSettingsDlg::kItemControls[k], CCurveSettingsDlg::kMaxControls[k],
                                    CCurveSettingsDlg::kMinControls[k]})
            curves.controls.push_back(control);
    }
    dialogs.push_back(curves);
    return dialogs;
}

}  // namespace r640
