// What the live drive windows get from the program: its session (whose
// transport they share), the stations of the link, and the opener of the
// graph monitor window beside them.
#pragma once

#include <functional>
#include <memory>

#include "shared/link/station_list.h"
#include "shared/monitor/live_group.h"

class wxWindow;

namespace q730 {

class DriveSession;

struct LiveContext {
    DriveSession* session = nullptr;
    StationList stations;
    // Shows the graph monitor as a modeless child of `opener`, made at the
    // first call and shown again after, in the opener's `group`; empty: the
    // graph button is disabled.
    std::function<void(wxWindow* opener, std::shared_ptr<LiveGroup> group)> showGraph;
    // The windows opened together: a failure of the line in one stops them
    // all and is told once. None: the first window makes one of its own.
    std::shared_ptr<LiveGroup> group;
};

}  // namespace q730
