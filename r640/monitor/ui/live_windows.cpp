/*
 * Opens the live windows modally on the caller's transport. Each opener packs its arguments into a
 * LiveContext, builds the dialog on the stack and returns what ShowModal gives, so the window is
 * destroyed before the caller goes on. The status and control windows are told the first station;
 * the keypad takes none and gets an empty graph opener.
 */
#include "r640/monitor/ui/live_windows.h"

#include "r640/link/link_fields.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/monitor/ui/live_bundle.h"

namespace r640 {

namespace {

LiveContext ContextOf(CTransportHolder& transport, const LinkFields& fields, GraphOpener showGraph,
                      std::shared_ptr<LiveGroup> group) {
    // Only the transport's address is kept, so the transport must outlive the window built on this
    // context. The values stand in the order of LiveContext's members.
    return {&transport, fields.m_stations, std::move(showGraph), std::move(group)};
}

}  // namespace

int OpenMonitorStatusDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                         GraphOpener showGraph, std::shared_ptr<LiveGroup> group) {
    CMonitorStatusDlg dialog(parent, ContextOf(transport, fields, std::move(showGraph), std::move(group)),
                             FirstStation(StationEntries(fields.m_stations), fields.m_stations));
    return dialog.ShowModal();
}

int OpenMonitorControlDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                          GraphOpener showGraph, std::shared_ptr<LiveGroup> group) {
    CMonitorControlDlg dialog(parent, ContextOf(transport, fields, std::move(showGraph), std::move(group)),
                              FirstStation(StationEntries(fields.m_stations), fields.m_stations));
    return dialog.ShowModal();
}

int OpenKeyPadDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                  std::shared_ptr<LiveGroup> group) {
    CKeyPadDlg dialog(parent, ContextOf(transport, fields, {}, std::move(group)));
    return dialog.ShowModal();
}

std::vector<BundleDialog> LiveBundleDialogs() {
    using Control = CMonitorControlDlg;
    // Uses the dialog's own name constants, so a control renamed there changes here too.
    static constexpr const char* kFrequency[] = {Control::kFrequencyControl, Control::kSetButton};
    return LiveWindowDialogs({kFrequency, Control::kBitButtons, Control::kJogButtons});
}

}  // namespace r640
