// The launcher's side of the hand-over file curfile.ini (the configurators
// read it with handover_file.h): the text of each mode and its safe write.
#pragma once

#include <string>

// The link settings that mode 2 hands on.
struct HandoverLinkValues {
    std::string portName;  // a device path, or "TCPIP"
    int baud = 19200;
    int dataBits = 8;
    int parity = 0;  // 0 none, 1 odd, 2 even
    int stopBits = 1;
    int station = 1;
    int mainsIndex = 0;  // 0 for 50 Hz, 1 for 60 Hz
};

// The documented lines of each mode and nothing else, each ended by "\n".
// Mode 0: "0\n".
std::string FormatPlainHandover();
// Mode 1: "1\n<path>\n". False when the path holds a line break, which would
// split it into lines the reader takes for others.
bool FormatProjectHandover(const std::string& projectPath, std::string& text);
// Mode 2: "2", the port, "%d" of the baud rate, "%d%d%d" of data bits, parity
// and stop bits, "%d" of the station and of the mains index, each line ended
// by "\n". False when the port is no acceptable port name.
bool FormatLinkHandover(const HandoverLinkValues& link, std::string& text);

// Writes the text to the path through a new temporary file of mode 0600 in the
// same folder, renamed over the path: a link or file planted at the path is
// replaced, never followed. False, with the path and the system's reason in
// *reason, when it cannot be written (an empty path: no private folder).
bool WriteHandoverFile(const std::string& path, const std::string& text, std::string* reason);
