#include "q730/shell/startup_link.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "shared/link/modbus_frames.h"

namespace q730 {

namespace {

constexpr std::array<uint32_t, 6> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400};
constexpr uint16_t kRegModelCode = 0x0D00;

}  // namespace

LinkOpenArguments ApplyHandoverLink(const HandoverLink& link, PortSettings& settings) {
    settings.portName = link.portText;
    for (size_t i = 0; i < kBaudRates.size(); ++i) {
        if (kBaudRates[i] == link.baud) settings.baudIndex = static_cast<int>(i);
    }
    if (link.dataBitsDigit == 7 || link.dataBitsDigit == 8) settings.dataBitsIndex = link.dataBitsDigit - 7;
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
    if (transportResult != 0 || reply[1] != 0x03) return false;
    result.modelCode = reply[3] << 8 | reply[4];
    result.versionWord = reply[5] << 8 | reply[6];
    return true;
}

std::string FirmwareTextFromWord(int word) {
    // Whole hundredths: the same digits as printing word x 0.1 or x 0.01 with
    // two decimals, without rounding through binary floating point.
    const long hundredths = word <= 99 ? static_cast<long>(word) * 10 : word;
    const long whole = hundredths / 100;
    const long part = hundredths % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", hundredths < 0 ? "-" : "", whole < 0 ? -whole : whole,
                  part < 0 ? -part : part);
    return text;
}

float FirmwareFromText(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace q730
