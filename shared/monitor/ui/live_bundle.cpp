/*
 * Lists, for each live dialog, the resource name and the control names that have to be found in
 * it. The names come from the window classes' own constants, so a renamed control changes here
 * too. Only the control window's list takes names from the caller, added after the shared ones.
 */
#include "shared/monitor/ui/live_bundle.h"

#include "shared/monitor/ui/keypad_base.h"
#include "shared/monitor/ui/monitor_control_base.h"
#include "shared/monitor/ui/monitor_status_base.h"

std::vector<BundleDialog> LiveWindowDialogs(
    std::initializer_list<std::span<const char* const>> controlControls) {
    BundleDialog control{CMonitorControlBase::kResource,
                         {CMonitorControlBase::kStationControl, CMonitorControlBase::kShowStatusButton,
                          CMonitorControlBase::kGraphButton, "wxID_CANCEL"}};
    for (std::span<const char* const> names : controlControls) {
        control.controls.insert(control.controls.end(), names.begin(), names.end());
    }
    BundleDialog status{
        CMonitorStatusBase::kResource,
        {CMonitorStatusBase::kPanelsControl, CMonitorStatusBase::kStartButton,
         CMonitorStatusBase::kStopButton, CMonitorStatusBase::kShowControlButton, "wxID_CANCEL"}};
    BundleDialog keypad{CKeyPadBase::kResource, {CKeyPadBase::kStationControl, CKeyPadBase::kDisplayControl}};
    // The line items and value texts are arrays, so they are appended one by one after the two
    // single names.
    for (const char* name : CKeyPadBase::kLineItemControls) keypad.controls.push_back(name);
    for (const char* name : CKeyPadBase::kLineControls) keypad.controls.push_back(name);
    return {control, status, keypad};
}
