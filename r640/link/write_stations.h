// The stations of a write, as the Write dialog takes them: the typed list,
// every station of it part of the current link, or every drive at once.
#pragma once

#include <string>

#include "shared/link/station_list.h"

namespace r640 {

// The station that writes to every drive at once and is answered by none.
inline constexpr int kBroadcastStation = 0;
inline constexpr int kStrStationNotLinked = 62760;  // "The Station Number %d hasn't exist!!"

// The stations as a list text: "1,3,12".
std::string StationsText(const StationList& stations);
// The text of string `id` with its "%d" standing for the stations:
// "Station Num 1,3" (the list after the text when it has no "%d").
std::string FormatStations(int id, const StationList& stations);

// True when `text` holds only what a station list is typed with: digits, ','
// and '-'.
bool IsStationListText(const std::string& text);

struct WriteStationsCheck {
    StationList stations;     // the stations to write, on success
    std::string message;      // why the text is refused, empty on success
    bool selectText = false;  // the refusal names a station outside the link
};

// The typed list checked against the linked stations: an empty text, a list
// the parser refuses or a station not linked gives the message that says so.
WriteStationsCheck CheckWriteStations(const std::string& text, const StationList& linked);

}  // namespace r640
