// What every command controller of the R640 main frame shares: binding its
// rows of the command table to its own handlers on the frame
// (shared/ui/command_bars.h). Controllers of other parts join the frame
// through MakeExtraControllers (frame_controllers.cpp).
#pragma once

#include <memory>
#include <vector>

#include "r640/shell/command_table.h"
#include "shared/ui/command_bars.h"

namespace r640 {

class CMainFrame;

using CommandController = ::CommandController;

// The controllers of other parts of the program (printing, exchange ...):
// each binds its own rows of the command table on the frame.
std::vector<std::unique_ptr<CommandController>> MakeExtraControllers(CMainFrame& frame);

}  // namespace r640
