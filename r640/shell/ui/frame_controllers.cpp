#include "r640/shell/ui/command_controller.h"
#include "r640/shell/ui/exchange_commands.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/print_commands.h"

namespace r640 {

// The frame's controllers beside its project, link and view commands:
// printing and the list exchange, each binding its own rows of the table.
std::vector<std::unique_ptr<CommandController>> MakeExtraControllers(CMainFrame& frame) {
    std::vector<std::unique_ptr<CommandController>> controllers;
    controllers.push_back(std::make_unique<PrintCommands>(frame));
    controllers.push_back(std::make_unique<ExchangeCommands>(frame));
    return controllers;
}

}  // namespace r640
