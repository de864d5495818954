// A line the monitoring pollers share with the tests' own reads and writes of
// one register, as a program's commands make them.
#pragma once

#include <cstdint>

#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"

// The drive's control word.
inline constexpr uint16_t kControlWord = 0x2501;

// The register's value, or -1 when the read failed.
inline int ReadOne(CSerial& link, uint16_t reg) {
    uint8_t request[8];
    uint8_t reply[7] = {};
    BuildReadRegistersFrame(1, reg, 1, request);
    if (link.CommandSend(request, 8, reply, 7) != 0 || reply[1] != 0x03) return -1;
    return reply[3] << 8 | reply[4];
}

inline bool WriteOne(CSerial& link, uint16_t reg, uint16_t value) {
    uint8_t request[8];
    uint8_t reply[8] = {};
    BuildWriteRegisterFrame(1, reg, value, request);
    return link.CommandSend(request, 8, reply, 8) == 0 && reply[1] == 0x06;
}
