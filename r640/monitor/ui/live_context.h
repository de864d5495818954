// What the R640's live windows get from the program: the transport they
// share with every other user of the link, the stations of the link in the
// connect dialog's order, and the opener of the graph monitor.
#pragma once

#include <functional>
#include <memory>

#include "shared/link/station_list.h"
#include "shared/monitor/live_group.h"

class CTransportHolder;
class wxWindow;

namespace r640 {

struct LiveContext {
    CTransportHolder* transport = nullptr;
    StationList stations;
    // Shows the graph monitor as a modeless child of `opener`, made at the
    // first call and shown again after, in the opener's `group`; empty: the
    // Graph button is disabled.
    std::function<void(wxWindow* opener, std::shared_ptr<LiveGroup> group)> showGraph;
    // The windows opened together: a failure of the line in one stops them
    // all and is told once. None: the first window makes one of its own.
    std::shared_ptr<LiveGroup> group;
};

}  // namespace r640
