/*
 * Formats station lists for messages and checks a typed list before a write. CheckWriteStations
 * reports a refusal through the message, leaving the list empty when a station isn't linked.
 */
#include "r640/link/write_stations.h"

#include <algorithm>

#include "r640/link/station_rules.h"
#include "shared/base/string_table.h"

namespace r640 {

std::string StationsText(const StationList& stations) {
    std::string text;
    for (int station : stations) text += (text.empty() ? "" : ",") + std::to_string(station);
    return text;
}

std::string FormatStations(int id, const StationList& stations) {
    std::string text = LoadString(id);
    // Only the first "%d" is replaced; the 2 below is its length.
    const size_t number = text.find("%d");
    if (number == std::string::npos) return text + " " + StationsText(stations);
    return text.replace(number, 2, StationsText(stations));
}

// An empty text passes here; CheckWriteStations is what refuses it.
bool IsStationListText(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '-'; });
}

WriteStationsCheck CheckWriteStations(const std::string& text, const StationList& linked) {
    WriteStationsCheck check;
    if (text.empty()) {
        check.message = LoadString(kStrStationEmpty);
        return check;
    }
    if (ParseStationList(text, check.stations, kStationRules, &check.message) != 0) return check;
    // The first unlinked station decides the message: with 1 and 3 linked, "1,5,7" is refused
    // naming 5.
    for (int station : check.stations) {
        if (std::find(linked.begin(), linked.end(), station) != linked.end()) continue;
        check.message = FormatString(kStrStationNotLinked, station);
        check.selectText = true;
        check.stations.clear();
        return check;
    }
    return check;
}

}  // namespace r640
