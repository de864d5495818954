/*
 * Polls the status and terminal registers through a RegisterPort and builds each panel's picture
 * as lists of bitmaps and texts, without drawing it. The poll functions write into values the
 * caller owns, and the frame functions turn those values into a PictureFrame, so nothing is
 * remembered here between calls. After a failed poll the caller still holds the last good values,
 * and a frame built then shows them again.
 */
#include "r640/monitor/status_panels.h"

#include <cstdio>

#include "r640/document/model_table.h"

namespace r640 {

namespace {

constexpr uint16_t kRegStatusBlock = 0x2520;
constexpr uint16_t kRegTerminals = 0x2522;

// A lamp of the status word: the bit, and the lamps for it set and clear
// (bitmap 0: none).
struct StatusLamp {
    uint16_t mask;
    PictureBitmap set;
    PictureBitmap clear;
};
// Status 0x0005 gives the red lamp at 189, the green one at 213 (bit 0x0002 is clear) and the
// green one at 117; the clear fault bit draws nothing.
constexpr std::array<StatusLamp, 4> kStatusLamps{{
    {0x0001, {kBmpLampRed, 143, 189}, {kBmpLampOrange, 143, 165}},   // run / stop
    {0x0002, {kBmpLampGreen, 143, 237}, {kBmpLampGreen, 143, 213}},  // reverse / forward
    {0x0004, {kBmpLampGreen, 143, 117}, {}},                         // ready
    {0x0008, {kBmpLampRed, 143, 141}, {}},                           // fault
}};
constexpr PictureBitmap kFaultCodeLamp{kBmpLampRed, 497, 117};

struct TerminalLamp {
    uint16_t mask;
    int x;
};
// The masks skip 0x0020, and the lamp of 0x0040 stands left of the others, so neither bit nor
// position follows from the index.
constexpr std::array<TerminalLamp, 6> kTerminalLamps{
    {{0x0001, 305}, {0x0002, 335}, {0x0004, 365}, {0x0008, 395}, {0x0010, 425}, {0x0040, 251}}};
constexpr int kTerminalLampY = 320;

// Text of a raw register value with fixed decimals: 5000 with 0.01 and 2 gives "50.00".
std::string Scaled(uint16_t value, double scale, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value * scale);
    return text;
}

}  // namespace

StatusValues DecodeStatusBlock(const std::array<uint16_t, 8>& registers) {
    StatusValues values;
    values.status = registers[0];
    values.faultCode = registers[1];
    // An index is the register less 0x2520, so 0x2523 is 3; index 2 is passed over.
    values.setFrequency = registers[3];
    values.outFrequency = registers[4];
    values.outVoltage = registers[5];
    values.dcVoltage = registers[6];
    values.outCurrent = registers[7];
    return values;
}

PictureFrame StatusPanelFrame(const StatusValues& values, bool lamps) {
    PictureFrame frame{kBmpStatusPanel, kPanelWidth, kPanelHeight, {}, {}};
    if (lamps) {
        for (const StatusLamp& lamp : kStatusLamps) {
            const PictureBitmap& shown = (values.status & lamp.mask) != 0 ? lamp.set : lamp.clear;
            if (shown.id != 0) frame.bitmaps.push_back(shown);
        }
        // This lamp follows the fault bit of the status word, while the fault texts below follow
        // faultCode, so either can show without the other.
        if ((values.status & 0x0008) != 0) frame.bitmaps.push_back(kFaultCodeLamp);
    }
    // This assignment replaces the whole list, so the fault texts can only be appended after it.
    frame.texts = {
        {Scaled(values.setFrequency, 0.01, 2), 376, 119, kValueColour},
        {Scaled(values.outFrequency, 0.01, 2), 376, 142, kValueColour},
        {Scaled(values.outCurrent, 0.1, 1), 376, 167, kValueColour},
        {Scaled(values.outVoltage, 0.1, 1), 376, 191, kValueColour},
        {std::to_string(values.dcVoltage), 376, 215, kValueColour},
    };
    std::string shortCode;
    const std::string description = LookupFaultText(values.faultCode, shortCode);
    if (!shortCode.empty()) frame.texts.push_back({shortCode, 608, 142, kFaultColour});
    if (!description.empty()) frame.texts.push_back({description, 42, 325, kFaultColour});
    return frame;
}

PictureFrame TerminalPanelFrame(uint16_t terminals, bool lamps) {
    PictureFrame frame{kBmpTerminalPanel, kPanelWidth, kPanelHeight, {}, {}};
    if (!lamps) return frame;
    for (const TerminalLamp& lamp : kTerminalLamps) {
        if ((terminals & lamp.mask) != 0) frame.bitmaps.push_back({kBmpLampGreen, lamp.x, kTerminalLampY});
    }
    return frame;
}

RegisterResult PollStatusPanel(RegisterPort& port, int station, StatusValues& values) {
    // The array's size is also the number of registers asked for; reading into a local keeps a
    // failed read away from `values`.
    std::array<uint16_t, 8> registers{};
    const RegisterResult result = port.Read(station, kRegStatusBlock, registers);
    if (result.Ok(0x03)) values = DecodeStatusBlock(registers);
    return result;
}

RegisterResult PollTerminalPanel(RegisterPort& port, int station, uint16_t& terminals) {
    uint16_t word = 0;
    const RegisterResult result = port.Read(station, kRegTerminals, {&word, 1});
    if (result.Ok(0x03)) terminals = word;
    return result;
}

}  // namespace r640
