// The link that the launcher hands over (hand-over mode 2) and the drive probe
// that the start-up runs on it.
#pragma once

#include <cstdint>
#include <string>

#include "shared/base/handover_file.h"
#include "shared/base/port_settings.h"
#include "shared/link/link_settings.h"

namespace q730 {

// The file of the connection dialog's settings, beside the program.
inline constexpr const char* kPortSettingsFileName = "qcomfile.ini";

// Takes the handed link into the port settings (the port, the baud index when
// the rate is one of the six, the format indexes whose digits are known, the
// station text) and gives the arguments that open it: the rate and the three
// digits as handed.
LinkOpenArguments ApplyHandoverLink(const HandoverLink& link, PortSettings& settings);

// What the probe of registers 0x0D00 and 0x0D01 found.
struct ProbeResult {
    int modelCode = 0;
    int versionWord = 0;
};

// The 8-byte request of the probe: two registers from 0x0D00 of the station.
void BuildProbeRequest(uint8_t station, uint8_t request[8]);
// Decodes a 9-byte reply; false for a transport error or a reply that is not a
// function 0x03 reply (an exception reply among them).
bool DecodeProbeReply(int transportResult, const uint8_t reply[9], ProbeResult& result);

// The firmware text of a version word: "%.2f" of word x 0.1 up to 99, else of
// word x 0.01 (144 gives "1.44", 99 gives "9.90").
std::string FirmwareTextFromWord(int word);
// The text read back as a single-precision number, without the user's locale.
float FirmwareFromText(const std::string& text);

// The firmware text that Connect shows for a version word and the model
// variant flag: below 100 the word in tenths ("%.1f", variant 1 hundredths),
// 100 to 999 in hundredths (variant 1 thousandths), from 1000 in thousandths.
// 144 gives "1.44" on variant 0 and "0.144" on variant 1.
std::string ConnectVersionText(int word, int variant);

}  // namespace q730
