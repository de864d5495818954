// What the live drive windows share: a poller on a link of their own, the
// station choice filled from the link's stations, Enter kept from closing the
// window, and a window opened beside another (shared/monitor/ui/live_window.h).
#pragma once

#include <wx/choice.h>

#include "q730/monitor/live_link.h"
#include "q730/monitor/ui/live_context.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/ui/live_window.h"

namespace q730 {

// Fills the choice with the stations ("%d", sorted as texts) and selects the clamped index.
void FillStationChoice(wxChoice* choice, const StationList& stations, int index);

}  // namespace q730
