// What every command controller of the main frame shares: binding its rows of
// the command table to its own handlers on the frame (shared/ui/command_bars.h).
#pragma once

#include "q730/shell/command_table.h"
#include "shared/ui/command_bars.h"

namespace q730 {

using CommandController = ::CommandController;

}  // namespace q730
