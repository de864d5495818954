#include "shared/link/station_list.h"

#include <algorithm>

#include "shared/base/string_table.h"

namespace {

// The last single station may have at most 5 characters, and so may the part
// after a range's hyphen.
constexpr size_t kMaxNumberText = 5;

// The digits of a number with the blanks around it passed over; nothing for
// a piece that is empty or holds anything but digits.
std::optional<std::string> DigitsOf(const std::string& piece) {
    const size_t first = piece.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string digits = piece.substr(first, piece.find_last_not_of(' ') + 1 - first);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return digits;
}

// The value of a digit text, held at one above the highest station so that
// a long number does not overflow.
int ValueOf(const std::string& digits, const StationListRules& rules) {
    int value = 0;
    for (char c : digits) value = std::min(value * 10 + (c - '0'), rules.maxStation + 1);
    return value;
}

int AddStation(int station, StationList& stations, const StationListRules& rules) {
    if (station == 0) {
        return rules.broadcastText;
    }
    if (station > rules.maxStation) {
        return rules.tooHighText;
    }
    if (std::find(stations.begin(), stations.end(), station) != stations.end()) {
        return rules.repeatedText;
    }
    stations.push_back(station);
    return 0;
}

int AddRange(const std::string& piece, size_t hyphen, StationList& stations, const StationListRules& rules) {
    const std::optional<std::string> low = DigitsOf(piece.substr(0, hyphen));
    const std::optional<std::string> high = DigitsOf(piece.substr(hyphen + 1));
    if (!low || !high) {
        return rules.notAListText;
    }
    if (high->size() > kMaxNumberText) {
        return rules.tooHighText;
    }
    const int from = ValueOf(*low, rules);
    const int to = ValueOf(*high, rules);
    if (to < from) {
        return rules.rangeDescendingText;
    }
    // Every station past the highest is refused, so the walk stops one past it at the latest.
    for (int station = from; station <= to; ++station) {
        if (int fault = AddStation(station, stations, rules)) {
            return fault;
        }
    }
    return 0;
}

int AddPiece(const std::string& piece, bool last, StationList& stations, const StationListRules& rules) {
    const size_t hyphen = piece.find('-');
    if (hyphen != std::string::npos) {
        return AddRange(piece, hyphen, stations, rules);
    }
    const std::optional<std::string> digits = DigitsOf(piece);
    if (!digits) {
        return rules.notAListText;
    }
    if (last && digits->size() > kMaxNumberText) {
        return rules.tooHighText;
    }
    return AddStation(ValueOf(*digits, rules), stations, rules);
}

int ParsePieces(const std::string& text, StationList& stations, const StationListRules& rules) {
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        bool last = comma == std::string::npos;
        std::string piece = text.substr(start, last ? std::string::npos : comma - start);
        if (int fault = AddPiece(piece, last, stations, rules)) {
            return fault;
        }
        if (last) {
            break;
        }
        start = comma + 1;  // a comma at the very end ends the list
    }
    return 0;
}

}  // namespace

int ParseStationList(const std::string& text, StationList& stations, const StationListRules& rules,
                     std::string* errorText) {
    int fault = ParsePieces(text, stations, rules);
    if (fault != 0) {
        stations.clear();
        if (errorText != nullptr) {
            *errorText = LoadString(fault);
        }
    }
    return fault;
}

std::vector<std::string> StationChoices(const StationList& stations) {
    std::vector<std::string> choices;
    for (int station : stations) choices.push_back(std::to_string(station));
    std::sort(choices.begin(), choices.end());
    return choices;
}

std::optional<int> ChosenStation(const std::string& text, const StationList& stations) {
    for (int station : stations) {
        if (std::to_string(station) == text) return station;
    }
    return std::nullopt;
}
