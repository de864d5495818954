#include "r640/monitor/ui/live_windows.h"

#include "r640/link/link_fields.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/monitor/ui/live_bundle.h"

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

std::vector<BundleDialog> LiveBundleDialogs() {
    using Control = CMonitorControlDlg;
    static constexpr const char* kFrequency[] = {Control::kFrequencyControl, Control::kSetButton};
    return LiveWindowDialogs({kFrequency, Control::kBitButtons, Control::kJogButtons});
}

}  // namespace r640
