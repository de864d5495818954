// The launcher's link settings: the values its connection dialog sets, the
// dialog's radio positions for them, the station check and the port settings
// file comfile.ini.
#pragma once

#include <string>

#include "shared/base/handover_writer.h"

namespace launcher {

// The link settings as values (not list positions), as they are handed over.
using LauncherLinkSettings = HandoverLinkValues;

// Radio positions of the connection dialog's four groups.
struct RadioChoices {
    int baud = 2;      // 1200, 2400, 4800, 9600, 19200, 38400
    int dataBits = 1;  // 7, 8
    int parity = 2;    // even, odd, none
    int stopBits = 0;  // 1, 2
};

// Positions from settings; a setting outside its list leaves the position as given.
RadioChoices ChoicesFromSettings(const LauncherLinkSettings& settings, RadioChoices start = {});
// Settings from positions; a position outside its list gives the setting 0.
void SettingsFromChoices(const RadioChoices& choices, LauncherLinkSettings& settings);

// 0 when the station text is one station from 1 to 32 (digits only), else
// the number of its message: 61448 empty, 61449 not digits, 61450 above 32
// or more than 5 digits, 62357 station 0.
int CheckStationText(const std::string& text);

constexpr const char* kPortSettingsFile = "comfile.ini";

// Five lines: port, "%d" baud, "%d%d%d" data bits, parity and stop bits,
// "%d" station, "%d" mains index.
std::string FormatComfile(const LauncherLinkSettings& settings);
// A missing line gives an empty port or 0. The format line counts only when
// it is exactly three digits; a line that is present but spoiled (a port
// that is no acceptable port name, a number that does not parse or is out of
// its range) leaves its setting as it was.
void ParseComfile(const std::string& text, LauncherLinkSettings& settings);

}  // namespace launcher
