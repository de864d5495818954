// The link settings of a connection dialog and their file (the Q730's
// qcomfile.ini, the launcher's comfile.ini): the port, the line format as list
// indexes, and the station list as typed.
#pragma once

#include <string>
#include <vector>

struct PortSettings {
    // A device path such as /dev/ttyUSB0, or "TCPIP"; empty until one is chosen.
    std::string portName;
    int baudIndex = 3;      // 0..5: 1200, 2400, 4800, 9600, 19200, 38400
    int dataBitsIndex = 1;  // 0: 7 bits, 1: 8 bits
    int parityIndex = 2;    // 0 even, 1 odd, 2 none
    int stopBitsIndex = 0;  // 0: one, 1: two
    std::string stationText;
};

// The file's text: the port name, the baud index, the three format indexes as
// single digits, the station text; one a line, each ended by "\n".
std::string FormatPortSettings(const PortSettings& settings);
// Reads a file's text into the settings: the baud index as a number (no number
// gives 0), the format line only when it is exactly 3 digits (data bits,
// parity, stop bits), the station line whole. A port line that is no
// acceptable port name, a baud index outside 0..5 or a format digit outside
// its list leaves that setting as it was.
void ParsePortSettings(const std::string& text, PortSettings& settings);

// Where a settings file of that name is read, in the order tried: the user's
// settings folder (UserSettingsFolder), then the program folder, whose file
// serves only as the defaults of a user who has none of their own.
std::vector<std::string> PortSettingsFilePaths(const std::string& fileName);

// A settings file's whole text, written (atomically) into the user's settings
// folder, which is made when missing; the program folder is never written,
// nor a file there that this run cannot read (settings_files.h). Read from
// the first of the places above where it opens. False when the write fails or
// is refused, or no file opens. A failed save gives in *problem (when asked
// for) the file and the system's reason, for the user; it stays empty for a
// file this run could not read, of which the user is told at start.
bool SaveSettingsText(const std::string& text, const std::string& fileName, std::string* problem = nullptr);
bool LoadSettingsText(std::string& text, const std::string& fileName);

// Writes the file into the user's settings folder. False when that fails,
// with the problem as SaveSettingsText gives it.
bool SavePortSettings(const PortSettings& settings, const std::string& fileName,
                      std::string* problem = nullptr);
// Reads the file from the first of those places where it opens. False, with
// the settings unchanged, when it opens in none.
bool LoadPortSettings(PortSettings& settings, const std::string& fileName);
