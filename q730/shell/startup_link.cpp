/*
 * Prepares the start-up link and interprets what the drive answers. ApplyHandoverLink fills the
 * dialog settings and the opening arguments from the same handed link, BuildProbeRequest and
 * DecodeProbeReply form the two ends of the probe, and the remaining functions turn the version
 * word into text and back into a number.
 */
#include "q730/shell/startup_link.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "shared/link/modbus_frames.h"

namespace q730 {

namespace {

constexpr uint16_t kRegModelCode = 0x0D00;

}  // namespace

LinkOpenArguments ApplyHandoverLink(const HandoverLink& link, PortSettings& settings) {
    settings.portName = link.portText;
    for (size_t i = 0; i < kStandardBaudRates.size(); ++i) {
        // A rate outside the table leaves the index as it was, though the arguments below still
        // carry that rate.
        if (kStandardBaudRates[i] == link.baud) settings.baudIndex = static_cast<int>(i);
    }
    if (link.dataBitsDigit == 7 || link.dataBitsDigit == 8) settings.dataBitsIndex = link.dataBitsDigit - 7;
    // The handed digits run opposite to the dialog's list: 0 becomes 2 (none), 1 stays odd, 2
    // becomes 0 (even).
    if (link.parityDigit >= 0 && link.parityDigit <= 2) settings.parityIndex = 2 - link.parityDigit;
    if (link.stopBitsDigit == 1 || link.stopBitsDigit == 2) settings.stopBitsIndex = link.stopBitsDigit - 1;
    settings.stationText = link.stationText;

    LinkOpenArguments args;
    args.port = link.portText;
    args.baud = link.baud;
    args.dataBits = static_cast<uint8_t>(link.dataBitsDigit);
    args.parity = static_cast<uint8_t>(link.parityDigit);
    args.stopBits = static_cast<float>(link.stopBitsDigit);
    return args;
}

void BuildProbeRequest(uint8_t station, uint8_t request[8]) {
    BuildReadRegistersFrame(station, kRegModelCode, 2, request);
}

bool DecodeProbeReply(int transportResult, const uint8_t reply[9], ProbeResult& result) {
    // An exception reply has the top bit of the function code set, 0x83 here, so it fails this
    // test.
    if (transportResult != 0 || reply[1] != 0x03) return false;
    // Data follow the station, function and byte count, high byte first: 0x00 0x90 gives 144.
    result.modelCode = reply[3] << 8 | reply[4];
    result.versionWord = reply[5] << 8 | reply[6];
    return true;
}

namespace {

// value / 10^decimals with that many decimals, without rounding through
// binary floating point (the digits printf gives of value x 0.1, 0.01 ...).
std::string ScaledText(long value, int decimals) {
    long divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    const long magnitude = value < 0 ? -value : value;
    char text[32];
    // The sign is written apart because a quotient of 0 would lose it: -5 with one decimal gives
    // "-0.5". Zero padding keeps 1005 with three decimals at "1.005".
    std::snprintf(text, sizeof text, "%s%ld.%0*ld", value < 0 ? "-" : "", magnitude / divisor, decimals,
                  magnitude % divisor);
    return text;
}

}  // namespace

std::string FirmwareTextFromWord(int word) {
    // Tenths times ten are hundredths, so both ranges print with two decimals: 14 becomes 140 and
    // "1.40".
    return ScaledText(word <= 99 ? static_cast<long>(word) * 10 : word, 2);
}

std::string ConnectVersionText(int word, int variant) {
    const bool second = variant == 1;
    if (word < 100) return second ? ScaledText(word, 2) : ScaledText(word, 1);
    if (word < 1000) return second ? ScaledText(word, 3) : ScaledText(word, 2);
    return ScaledText(word, 3);
}

float FirmwareFromText(const std::string& text) {
    float value = 0;
    // Text that does not start with a number, leading blanks included, leaves the value at 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace q730
