/*
 * Gates the drive commands on an idle link, with the parameter frame tested first.
 */
#include "q730/shell/drive_commands.h"

namespace q730 {

bool DriveCommandEnabled(const DriveCommandContext& c) {
    const bool idle = c.connected && !c.readBusy && !c.writeBusy;
    if (c.parameterFrame) return idle;
    if (c.ladderFrame) return idle && !c.ladderMonitoring;
    return false;
}

}  // namespace q730
