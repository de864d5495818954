/*
 * Fills a station choice with a clamped index through the shared global function.
 */
#include "q730/monitor/ui/live_dialog.h"

namespace q730 {

void FillStationChoice(wxChoice* choice, const StationList& stations, int index) {
    ::FillStationChoice(choice, StationChoices(stations), ClampStationIndex(stations, index));
}

}  // namespace q730
