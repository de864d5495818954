// A link to the simulated drive over a pseudo terminal or over TCP.
#pragma once

#include <string>

#include "drivesim/drive_sim.h"
#include "portwire/serial.h"
#include "support/loopback.h"
#include "wire.h"

// The register the write tests write, its value before and the value written.
inline constexpr uint16_t kRegister = 0x0105;
inline constexpr uint16_t kBefore = 0x1105;
inline constexpr uint16_t kWritten = 0xBEEF;

// Opens `link` to `sim` on `wire`; false when that failed.
inline bool OpenTo(drivesim::DriveSim& sim, Wire wire, CSerial& link) {
    if (wire == Wire::Pty) {
        const std::string path = sim.StartPty();
        return link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) != 0;
    }
    link.m_remoteAddress = Loopback(sim.StartTcp());
    return link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) != 0;
}
