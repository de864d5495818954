#include "shared/link/station_list.h"

#include <algorithm>

#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"

namespace {

// The last single station may have at most 5 characters, and so may the part
// after a range's hyphen.
constexpr size_t kMaxNumberText = 5;

int AddStation(int station, StationList& stations, const StationListRules& rules) {
    if (station > rules.maxStation) {
        return rules.tooHighText;
    }
    if (std::find(stations.begin(), stations.end(), station) != stations.end()) {
        return rules.repeatedText;
    }
    stations.push_back(station);
    return 0;
}

int AddPiece(const std::string& piece, bool last, StationList& stations, const StationListRules& rules) {
    size_t hyphen = piece.find('-');
    if (hyphen == std::string::npos) {
        if (last && piece.size() > kMaxNumberText) {
            return rules.tooHighText;
        }
        return AddStation(AtoiLike(piece), stations, rules);
    }
    std::string high = piece.substr(hyphen + 1);
    if (high.size() > kMaxNumberText) {
        return rules.tooHighText;
    }
    int from = AtoiLike(piece.substr(0, hyphen));
    int to = AtoiLike(high);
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
