// The stations of a link, typed as a list such as "1,3,5-12".
#pragma once

#include <optional>
#include <string>
#include <vector>

// Station numbers in the order typed; each given once.
using StationList = std::vector<int>;

// The texts that every program holds under the same numbers: a text that is
// no station list, and station 0 (the broadcast address, which no drive
// answers) given as a station to link.
inline constexpr int kStrStationNotAList = 62356;
inline constexpr int kStrStationBroadcast = 62357;

// What a program allows and the numbers of the texts that say why a list is
// refused.
struct StationListRules {
    int maxStation = 32;
    int tooHighText = 0;                       // a station above the highest, or a number too long
    int rangeDescendingText = 0;               // a range such as "5-3"
    int repeatedText = 0;                      // a station given twice
    int notAListText = kStrStationNotAList;    // anything but numbers, commas and ranges
    int broadcastText = kStrStationBroadcast;  // station 0
};

// Appends the stations of a text to the list. The text holds numbers from 1
// to the highest station and ranges such as "5-12", separated by commas
// (blanks around a number are passed over, a comma at the very end ends the
// list). 0 on success; on the first fault the list is emptied (also of what
// it held before) and the result is the number of the text that says why
// (one of the rules' texts). *errorText, when given, receives that text.
int ParseStationList(const std::string& text, StationList& stations, const StationListRules& rules,
                     std::string* errorText = nullptr);

// The entries of a station selection list: every station as decimal text,
// sorted as texts (10, 11 and 12 come before 3).
std::vector<std::string> StationChoices(const StationList& stations);
// The station an entry's text names, when the list holds it; nothing for a
// text that names no station of the list.
std::optional<int> ChosenStation(const std::string& text, const StationList& stations);
