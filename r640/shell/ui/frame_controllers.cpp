#include "r640/shell/ui/command_controller.h"
#include "r640/shell/ui/exchange_commands.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/print_commands.h"

namespace r640 {

// The one list of the controllers that other parts add to the frame: each
// makes its controller here, e.g.
//     controllers.push_back(std::make_unique<PrintCommands>(frame));
// and sets its commands' `built` flag in the command table.
std::vector<std::unique_ptr<CommandController>> MakeExtraControllers(CMainFrame& frame) {
    std::vector<std::unique_ptr<CommandController>> controllers;
    controllers.push_back(std::make_unique<PrintCommands>(frame));
    controllers.push_back(std::make_unique<ExchangeCommands>(frame));
    return controllers;
}

}  // namespace r640
