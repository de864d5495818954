/*
 * Hands the monitor control dialog's control names to the shared builder, which returns the live
 * windows' dialog list.
 */
#include "q730/monitor/ui/live_bundle.h"

#include "q730/monitor/ui/monitor_control_dlg.h"
#include "shared/monitor/ui/live_bundle.h"

namespace q730 {

std::vector<BundleDialog> LiveBundleDialogs() {
    using Control = CMonitorControlDlg;
    return LiveWindowDialogs(
        {Control::kCommandButtons, Control::kToggleButtonNames, Control::kEdits, Control::kSetButtons});
}

}  // namespace q730
