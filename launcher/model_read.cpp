/*
 * Opens the link port, asks the drive for its model code and finds the start command that belongs
 * to it. OpenLinkPort has to succeed before ReadModelAndClose is called, and the port stays open
 * between the two. The code read then goes to CommandForModel, whose 0 leaves the choice of a
 * program to the caller.
 */
#include "launcher/model_read.h"

#include "launcher/configurators.h"
#include "launcher/launcher_strings.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace launcher {

namespace {

// Station, function, byte count, two data bytes and two CRC bytes.
constexpr uint32_t kModelReplyLength = 7;

struct ModelSeries {
    uint16_t modelCode;
    int command;
};
// Model codes of register 0x252F and the start command of their series.
constexpr ModelSeries kModelSeries[] = {
    {0x0100, kCmdStartR640}, {0x0110, kCmdStartR640},                           // R640
    {0x0200, kCmdStartS950}, {0x0500, kCmdStartS950},                           // S950
    {0x0300, kCmdStartT820}, {0x0303, kCmdStartT820}, {0x0320, kCmdStartT820},  // T820
    {0x0340, kCmdStartT820}, {0x03A0, kCmdStartT820},                           //
    {0x0400, kCmdStartQ730}, {0x0420, kCmdStartQ730},                           // Q730
};

}  // namespace

uint16_t BuildReadRequest(int station, uint16_t reg, uint16_t count, uint8_t out[8]) {
    return BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), reg, count, out);
}

int CommandForModel(uint16_t modelCode) {
    // Codes must match exactly: 0x0303 gives the T820 command, 0x0304 gives 0.
    for (const ModelSeries& row : kModelSeries)
        if (row.modelCode == modelCode) return row.command;
    return 0;
}

// The configurator opens the port with the settings handed to it and refuses
// settings the port did not take: they are checked before they are handed on.
bool OpenLinkPort(CTransportHolder& transport, const LauncherLinkSettings& settings, std::string* message) {
    std::string reason;
    if (transport.InitComm(settings.portName.c_str(), static_cast<uint32_t>(settings.baud),
                           static_cast<uint8_t>(settings.dataBits), static_cast<uint8_t>(settings.parity),
                           static_cast<float>(settings.stopBits), kPortQueueSize, kPortQueueSize)) {
        // An open port is not yet success: a non-empty text here means it did not take the
        // settings, and the port is closed again.
        reason = transport.SettingsNotTaken();
        if (reason.empty()) return true;
        transport.Close();
    } else {
        reason = transport.LastOpenError();
    }
    if (message) {
        *message = LoadString(kStrPortNotOpened);
        if (!reason.empty()) *message += "\n" + reason;
    }
    return false;
}

ModelReadResult ReadModelAndClose(CTransportHolder& transport, int station) {
    uint8_t request[8];
    BuildReadRequest(station, kModelRegister, 1, request);
    uint8_t reply[16] = {};
    const int result = transport.SendPaced(request, sizeof request, reply, kModelReplyLength);
    // Closed before the reply is judged, so both returns below leave the port free for the
    // configurator.
    transport.Close();
    ModelReadResult read;
    // A Modbus exception reply carries the function with its high bit set, 0x83, and so fails this
    // test.
    if (result != 0 || reply[1] != 0x03) return read;
    read.answered = true;
    // High byte first: 0x03 and 0x20 give 0x0320.
    read.modelCode = static_cast<uint16_t>(reply[3] << 8 | reply[4]);
    return read;
}

}  // namespace launcher
