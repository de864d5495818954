// The stations of a link, typed as a list such as "1,3,5-12".
#pragma once

#include <string>
#include <vector>

// Station numbers in the order typed; each at most 32 and given once.
using StationList = std::vector<int>;

inline constexpr int kMaxStation = 32;

// Appends the stations of a text to the list. 0 on success; on the first
// fault the list is emptied (also of what it held before) and the result is
// the number of the text that says why: a station above 32 or too long, a
// descending range, a station given twice. *errorText, when given, receives
// that text.
int ParseStationList(const std::string& text, StationList& stations, std::string* errorText = nullptr);
