// How the R640 main frame opens the live windows: each modally, while the
// link is up, on the frame's transport and the link's stations. The monitor
// control window's Graph button calls `showGraph` (the graph monitor's
// modeless opener); without one the button is disabled.
#pragma once

#include <functional>
#include <vector>

#include "shared/ui/resource_bundle.h"

class CTransportHolder;
class wxWindow;

namespace r640 {

struct LinkFields;

// "Status" (32790): the monitor status window with the first station.
int OpenMonitorStatusDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                         std::function<void(wxWindow*)> showGraph = {});
// "Control" (32791): the monitor control window.
int OpenMonitorControlDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields,
                          std::function<void(wxWindow*)> showGraph = {});
// "KeyPad" (32793): the keypad window.
int OpenKeyPadDlg(wxWindow* parent, CTransportHolder& transport, const LinkFields& fields);

// The live windows of the bundle and the controls the code looks up in them.
std::vector<BundleDialog> LiveBundleDialogs();

}  // namespace r640
