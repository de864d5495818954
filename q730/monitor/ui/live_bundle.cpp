#include "q730/monitor/ui/live_bundle.h"

#include "q730/monitor/ui/keypad_dlg.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/monitor/ui/monitor_status_dlg.h"

namespace q730 {

// The lamp panels are panels, not dialogs: the monitor status window's test
// finds their station lists.
std::vector<BundleDialog> LiveBundleDialogs() {
    BundleDialog control{CMonitorControlDlg::kResource,
                         {CMonitorControlDlg::kStationControl, CMonitorControlDlg::kShowStatusButton,
                          CMonitorControlDlg::kGraphButton, "wxID_CANCEL"}};
    for (const char* name : CMonitorControlDlg::kCommandButtons) control.controls.push_back(name);
    for (const char* name : CMonitorControlDlg::kToggleButtonNames) control.controls.push_back(name);
    for (const char* name : CMonitorControlDlg::kEdits) control.controls.push_back(name);
    for (const char* name : CMonitorControlDlg::kSetButtons) control.controls.push_back(name);

    // The picture and the FREQ.SET field take the places the resource keeps
    // for them by name (AttachUnknownControl), so they are no windows to find.
    BundleDialog keypad{CKeyPadDlg::kResource, {CKeyPadDlg::kStationControl, CKeyPadDlg::kDisplayControl}};
    for (const char* name : CKeyPadDlg::kLineItemControls) keypad.controls.push_back(name);
    for (const char* name : CKeyPadDlg::kLineControls) keypad.controls.push_back(name);

    return {control,
            {CMonitorStatusDlg::kResource,
             {CMonitorStatusDlg::kPanelsControl, CMonitorStatusDlg::kStartButton,
              CMonitorStatusDlg::kStopButton, CMonitorStatusDlg::kShowControlButton, "wxID_CANCEL"}},
            keypad};
}

}  // namespace q730
