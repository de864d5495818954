// How the R640 main frame opens the live windows: each modally, while the
// link is up, on the frame's transport and the link's stations. The monitor
// control window's Graph button calls `showGraph` (the graph monitor's
// modeless opener, given the window's group); without one the button is
// disabled. The window and those
// it opens beside itself join `group` (none: a group of their own).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shared/monitor/live_group.h"
#include "shared/monitor/ui/live_window.h"
#include "shared/ui/resource_bundle.h"

class CTransportHolder;
class wxWindow;

namespace r640 {

struct LinkFields;

// "Status" (32790): the monitor status window with the first station.
int OpenMonitorStatusDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                         GraphOpener showGraph = {}, std::shared_ptr<LiveGroup> group = {});
// "Control" (32791): the monitor control window.
int OpenMonitorControlDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                          GraphOpener showGraph = {}, std::shared_ptr<LiveGroup> group = {});
// "KeyPad" (32793): the keypad window.
int OpenKeyPadDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                  std::shared_ptr<LiveGroup> group = {});

// The live windows of the bundle and the controls the code looks up in them.
std::vector<BundleDialog> LiveBundleDialogs();

}  // namespace r640
