// The live windows' dialogs in a program's resource bundle and the controls
// the shared bases look up in them, for the test that opens every dialog of
// the bundle. The status window's panels are panels, not dialogs: its own
// test finds their station lists. The keypad's picture and FREQ.SET field
// take the places the resource keeps for them by name, so they are no
// windows to find.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "shared/ui/resource_bundle.h"

// The monitor control window with the program's own controls, the monitor
// status window and the keypad window.
std::vector<BundleDialog> LiveWindowDialogs(
    std::initializer_list<std::span<const char* const>> controlControls);
