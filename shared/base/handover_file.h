// The hand-over file curfile.ini: the launcher writes it before it starts a
// configurator, which reads it once at start and deletes it. It lies in the
// user's private run-time folder, never in a folder that other users can write
// (there a fixed name could be planted by someone else).
#pragma once

#include <cstdint>
#include <string>

enum class HandoverMode { None = 0, OpenProject = 1, OpenLink = 2 };

// Mode 2: the link the launcher found, as it hands it on.
struct HandoverLink {
    std::string portText;     // a device path such as /dev/ttyUSB0, or "TCPIP"
    uint32_t baud = 0;        // as written; need not be one of the program's rates
    int dataBitsDigit = 0;    // line 4, first digit (7 or 8)
    int parityDigit = 0;      // line 4, second digit (0 none, 1 odd, 2 even)
    int stopBitsDigit = 0;    // line 4, third digit (1 or 2)
    std::string stationText;  // line 5 as written
    int station = 0;          // line 5 as a number
    uint32_t secondModelWord = 0;
};

struct HandoverRecord {
    HandoverMode mode = HandoverMode::None;
    std::string projectPath;  // mode 1; empty when the file has no second line
    HandoverLink link;        // mode 2
};

// A hand-over is taken at the start of the program the launcher started just
// after writing it; one written longer ago than any start takes (or dated
// ahead by as much) was left by a start that failed and is refused.
inline constexpr int kHandoverLifetimeSeconds = 120;

// The user's private run-time folder, with its closing '/': $XDG_RUNTIME_DIR when
// it is a folder of this user that nobody else may enter, else the folder
// "ferrowen-<uid>" in $TMPDIR (or /tmp), created with mode 0700 when missing and
// refused when it is a link, another user's, or open to others. Empty when
// there is no such folder.
std::string PrivateRunFolder();
// PrivateRunFolder() + "curfile.ini"; empty without the folder.
std::string HandoverFilePath();

// A port name that may be handed to the transport: "TCPIP", or an absolute
// path under /dev/ without "." or ".." parts and without control characters.
bool IsAcceptablePortName(const std::string& name);

// The record in a file's text. The first line is the mode and is compared as
// exact text; any other first line means mode 0. Every field of modes 1 and 2
// is checked; a field that fails gives mode None and says which in *problem.
HandoverRecord ParseHandover(const std::string& text, std::string* problem = nullptr);

// Reads the hand-over at path and deletes it, whatever it held and whether or
// not it could be read. The file is opened without following a link and read
// only when it is a regular file of this user of at most 64 KiB, written
// within kHandoverLifetimeSeconds; otherwise it is refused (mode None,
// *problem says why). A missing file gives mode None with no problem.
HandoverRecord TakeHandoverFile(const std::string& path, std::string* problem = nullptr);
