// Which drive is on the line: the model read of register 0x252F, one Modbus
// request on a port that is opened for it and closed again on every path.
#pragma once

#include <cstdint>
#include <string>

#include "launcher/launcher_link.h"

class CTransportHolder;

namespace launcher {

constexpr uint16_t kModelRegister = 0x252F;

// Station, 0x03, register and count high byte first, CRC low byte first; the CRC.
uint16_t BuildReadRequest(int station, uint16_t reg, uint16_t count, uint8_t out[8]);

// The start command for a model code: 144 R640, 145 S950, 146 T820, 147 Q730;
// 0 for a code of no known series.
int CommandForModel(uint16_t modelCode);

// Opens the port with the settings. False, with the text of 61447 followed by
// the system's reason in *message, when it cannot be opened or does not take
// the settings (the port is then closed again).
bool OpenLinkPort(CTransportHolder& transport, const LauncherLinkSettings& settings, std::string* message);

struct ModelReadResult {
    bool answered = false;  // false: 61451
    uint16_t modelCode = 0;
};
// Reads the model register at the station on the open port (paced send, 7
// reply bytes) and closes the port, answered or not. A transport error or a
// reply of another function (an exception reply) is no answer.
ModelReadResult ReadModelAndClose(CTransportHolder& transport, int station);

}  // namespace launcher
