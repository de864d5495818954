/*
 * Converts the link settings between their values, the connection dialog's radio positions and the
 * five-line text of the settings file. The same lists serve both directions of the radio
 * conversion and the check of the format line, so a change to a list reaches all of them. Parsing
 * works in place on the caller's settings, which is how an unusable line can leave the earlier
 * value standing. The station limit is shared by the dialog's text check and the parser.
 */
#include "launcher/launcher_link.h"

#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "launcher/launcher_strings.h"
#include "shared/base/handover_file.h"
#include "shared/base/text_lines.h"
#include "shared/link/station_list.h"

namespace launcher {

namespace {

constexpr std::array<int, 6> kBauds{1200, 2400, 4800, 9600, 19200, 38400};
constexpr std::array<int, 2> kDataBits{7, 8};
// The order is that of the radio buttons, not of the values: position 0 is value 2.
constexpr std::array<int, 3> kParities{2, 1, 0};  // even, odd, none
constexpr std::array<int, 2> kStopBits{1, 2};
constexpr int kMaxStation = 32;
constexpr StationListRules kStationRules{kMaxStation, kStrStationAbove32, 0, 0, kStrStationNotDigits};

template <size_t N>
int PositionOf(const std::array<int, N>& list, int value, int otherwise) {
    for (size_t i = 0; i < N; ++i)
        if (list[i] == value) return static_cast<int>(i);
    return otherwise;
}

template <size_t N>
int ValueAt(const std::array<int, N>& list, int position) {
    // The sign is tested before the cast; position -1, no button selected, gives 0.
    return position >= 0 && static_cast<size_t>(position) < N ? list[static_cast<size_t>(position)] : 0;
}

// A whole line of decimal digits, at most nine of them.
std::optional<int> Number(const std::string& line) {
    // Nine digits reach 999999999 at most, so the sum below cannot overflow a 32-bit int.
    if (line.empty() || line.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A present line sets the value when it passes `fits`; a missing one gives 0.
template <class Fits>
void ReadNumber(const std::vector<std::string>& lines, size_t index, int& value, Fits fits) {
    if (index >= lines.size()) {
        value = 0;
        return;
    }
    const std::optional<int> number = Number(lines[index]);
    if (number && fits(*number)) value = *number;
}

void ReadFormat(const std::string& line, LauncherLinkSettings& settings) {
    // Number only proves here that all three characters are digits. "801" then gives 8 data bits,
    // parity 0 and 1 stop bit.
    if (line.size() != 3 || !Number(line)) return;
    const int data = line[0] - '0', parity = line[1] - '0', stop = line[2] - '0';
    // All three digits are checked before the first is stored, so the format is taken whole or not
    // at all: "851" changes nothing.
    if (PositionOf(kDataBits, data, -1) < 0 || PositionOf(kParities, parity, -1) < 0 ||
        PositionOf(kStopBits, stop, -1) < 0)
        return;
    settings.dataBits = data;
    settings.parity = parity;
    settings.stopBits = stop;
}

// Stops after five lines; further text in the file is ignored.
std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 5 && ReadTextLine(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

RadioChoices ChoicesFromSettings(const LauncherLinkSettings& settings, RadioChoices start) {
    // Each group falls back on its own starting position, so one unlisted setting does not disturb
    // the others.
    start.baud = PositionOf(kBauds, settings.baud, start.baud);
    start.dataBits = PositionOf(kDataBits, settings.dataBits, start.dataBits);
    start.parity = PositionOf(kParities, settings.parity, start.parity);
    start.stopBits = PositionOf(kStopBits, settings.stopBits, start.stopBits);
    return start;
}

void SettingsFromChoices(const RadioChoices& choices, LauncherLinkSettings& settings) {
    settings.baud = ValueAt(kBauds, choices.baud);
    settings.dataBits = ValueAt(kDataBits, choices.dataBits);
    // For parity the fallback 0 is itself a listed value, none; in the other groups 0 is in no
    // list.
    settings.parity =
        choices.parity >= 0 && choices.parity < 3 ? kParities[static_cast<size_t>(choices.parity)] : 0;
    settings.stopBits = ValueAt(kStopBits, choices.stopBits);
}

// One station, checked by the station-list rule of the configurators that
// the launcher hands it to: a list or a range is no single station.
int CheckStationText(const std::string& text) {
    if (text.empty()) return kStrStationEmpty;
    // Tested before the list parser runs, so "1-3" and "1,2" are reported as not digits instead of
    // being read as several stations.
    if (text.find_first_not_of("0123456789") != std::string::npos) return kStrStationNotDigits;
    StationList station;
    return ParseStationList(text, station, kStationRules);
}

std::string FormatComfile(const LauncherLinkSettings& settings) {
    // The three format values are joined without separators, and ReadFormat wants exactly three
    // characters, so each must be a single digit. 9600 baud, 8 data bits, parity 0 and 1 stop bit
    // give the lines "9600" and "801".
    return settings.portName + "\n" + std::to_string(settings.baud) + "\n" +
           std::to_string(settings.dataBits) + std::to_string(settings.parity) +
           std::to_string(settings.stopBits) + "\n" + std::to_string(settings.station) + "\n" +
           std::to_string(settings.mainsIndex) + "\n";
}

void ParseComfile(const std::string& text, LauncherLinkSettings& settings) {
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty()) {
        settings.portName.clear();
    } else if (lines[0].empty() || IsAcceptablePortName(lines[0])) {
        settings.portName = lines[0];
    }
    // The range test applies only to a line that is present; a missing one stores 0 even where the
    // test would refuse it.
    ReadNumber(lines, 1, settings.baud, [](int baud) { return baud > 0; });
    if (lines.size() > 2) ReadFormat(lines[2], settings);
    ReadNumber(lines, 3, settings.station,
               [](int station) { return station >= 1 && station <= kMaxStation; });
    // An upper bound is enough, since Number yields no negative value.
    ReadNumber(lines, 4, settings.mainsIndex, [](int index) { return index <= 1; });
}

}  // namespace launcher
