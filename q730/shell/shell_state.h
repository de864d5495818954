// What the main frame holds about the shown project and the link beside the
// drive state (q730/link/drive_state.h): which view shows which part of the
// project, the project's file, and the stations of the link.
#pragma once

#include <string>
#include <vector>

#include "shared/link/station_list.h"

namespace q730 {

// Current group shown: every group, or the ladder program; 0 to 23 is one group.
inline constexpr int kAllGroups = -1;
inline constexpr int kLadderProgramShown = -2;

struct ShellState {
    // -1 none, 0 PLC (ladder view), 1 INV (parameter view).
    int mode = -1;
    // -1 none, 0 the ladder view, 1 the parameter view.
    int viewKind = -1;
    int groupShown = kAllGroups;
    // Full path of the project file; empty for a project never saved.
    std::string projectPath;

    bool autoRefresh = false;
    // Set while Read or Write transfers parameters or the ladder program.
    bool readBusy = false;
    bool writeBusy = false;
    bool printing = false;
    bool ladderToolbars = true;

    // The stations of the current link, in the order typed.
    StationList stations;
    // Firmware version words read at the start-up link or at Connect, one per station.
    std::vector<int> versionWords;
};

}  // namespace q730
