// The link settings of the connection dialog and their file qcomfile.ini:
// the port, the line format as list indexes, and the station list as typed.
#pragma once

#include <string>

struct PortSettings {
    // A device path such as /dev/ttyUSB0, or "TCPIP"; empty until one is chosen.
    std::string portName;
    int baudIndex = 3;      // 0..5: 1200, 2400, 4800, 9600, 19200, 38400
    int dataBitsIndex = 1;  // 0: 7 bits, 1: 8 bits
    int parityIndex = 2;    // 0 even, 1 odd, 2 none
    int stopBitsIndex = 0;  // 0: one, 1: two
    std::string stationText;
};

inline constexpr const char* kPortSettingsFileName = "qcomfile.ini";

// The file's text: the port name, the baud index, the three format indexes as
// single digits, the station text; one a line, each ended by "\n".
std::string FormatPortSettings(const PortSettings& settings);
// Reads a file's text into the settings: the baud index as a number (no number
// gives 0), the format line only when it is exactly 3 digits (data bits,
// parity, stop bits), the station line whole. A port line that is no
// acceptable port name, a baud index outside 0..5 or a format digit outside
// its list leaves that setting as it was.
void ParsePortSettings(const std::string& text, PortSettings& settings);

// Writes the file in the program folder, or in the user's private run-time
// folder when it cannot be written there. False when it can be written in neither.
bool SavePortSettings(const PortSettings& settings);
// Reads the file from the program folder, or else from the private run-time
// folder. False, with the settings unchanged, when it opens in neither.
bool LoadPortSettings(PortSettings& settings);
