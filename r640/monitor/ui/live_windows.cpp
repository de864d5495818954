#include "r640/monitor/ui/live_windows.h"

#include "r640/link/link_fields.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"

namespace r640 {

namespace {

LiveContext ContextOf(CTransportHolder& transport, const LinkFields& fields,
                      std::function<void(wxWindow*)> showGraph) {
    return {&transport, fields.m_stations, std::move(showGraph)};
}

}  // namespace

int OpenMonitorStatusDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                         std::function<void(wxWindow*)> showGraph) {
    CMonitorStatusDlg dialog(parent, ContextOf(transport, fields, std::move(showGraph)), 0);
    return dialog.ShowModal();
}

int OpenMonitorControlDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                          std::function<void(wxWindow*)> showGraph) {
    CMonitorControlDlg dialog(parent, ContextOf(transport, fields, std::move(showGraph)), 0);
    return dialog.ShowModal();
}

int OpenKeyPadDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields) {
    CKeyPadDlg dialog(parent, ContextOf(transport, fields, {}));
    return dialog.ShowModal();
}

// The panels are panels, not dialogs: the monitor status window's test finds
// their station lists. The picture and the FREQ.SET field take the places the
// resource keeps for them by name, so they are no windows to find.
std::vector<BundleDialog> LiveBundleDialogs() {
    BundleDialog control{CMonitorControlDlg::kResource,
                         {CMonitorControlDlg::kStationControl, CMonitorControlDlg::kFrequencyControl,
                          CMonitorControlDlg::kSetButton, CMonitorControlDlg::kShowStatusButton,
                          CMonitorControlDlg::kGraphButton, "wxID_CANCEL"}};
    for (const char* name : CMonitorControlDlg::kBitButtons) control.controls.push_back(name);
    for (const char* name : CMonitorControlDlg::kJogButtons) control.controls.push_back(name);
    BundleDialog keypad{CKeyPadDlg::kResource, {CKeyPadDlg::kStationControl, CKeyPadDlg::kDisplayControl}};
    for (const char* name : CKeyPadDlg::kLineItemControls) keypad.controls.push_back(name);
    for (const char* name : CKeyPadDlg::kLineControls) keypad.controls.push_back(name);
    return {control,
            {CMonitorStatusDlg::kResource,
             {CMonitorStatusDlg::kPanelsControl, CMonitorStatusDlg::kStartButton,
              CMonitorStatusDlg::kStopButton, CMonitorStatusDlg::kShowControlButton, "wxID_CANCEL"}},
            keypad};
}

}  // namespace r640
