// A line the monitoring pollers share with the tests' own reads and writes of
// one register, as a program's commands make them, and as the live windows'
// cores see it; opened to the simulated drive over TCP on 127.0.0.1 or over a
// pseudo terminal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "portwire/serial.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/monitor/register_port.h"
#include "support/loopback.h"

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

// The drive link as the live windows' cores see it, on the test's link.
class LinkPort final : public RegisterPort {
public:
    explicit LinkPort(CSerial& link) : m_link(link) {}
    RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) override {
        uint8_t request[8];
        BuildReadRegistersFrame(static_cast<uint8_t>(station), first, static_cast<uint16_t>(values.size()),
                                request);
        std::vector<uint8_t> reply(5 + 2 * values.size(), 0);
        ExchangeResult exchange;
        const int kind =
            m_link.CommandSend(request, 8, reply.data(), static_cast<uint32_t>(reply.size()), exchange);
        if (kind == 0 && reply[1] == 0x03) DecodeReadRegisters(reply.data(), values);
        return RegisterResultOf(exchange, reply.data());
    }
    RegisterResult Write(int station, uint16_t reg, uint16_t value) override {
        uint8_t request[8];
        uint8_t reply[8] = {};
        BuildWriteRegisterFrame(static_cast<uint8_t>(station), reg, value, request);
        ExchangeResult exchange;
        m_link.CommandSend(request, 8, reply, 8, exchange);
        return RegisterResultOf(exchange, reply);
    }
    uint32_t LineWaitMs() const override { return std::max(m_link.ReplyTimeout(), m_link.SettleTime()); }

private:
    CSerial& m_link;
};

// Opens `link` to the simulated drive over a pseudo terminal (`pty`), else
// over TCP on 127.0.0.1; empty when it opened, else why not.
inline std::string OpenToDrive(CTransportHolder& link, drivesim::DriveSim& sim, bool pty) {
    if (pty) {
        const std::string path = sim.StartPty();
        if (link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048) == 0) return link.LastOpenError() + " ";
        return {};
    }
    link.m_remoteAddress = Loopback(sim.StartTcp());
    if (link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048) == 0) return link.LastOpenError() + " ";
    return {};
}

// The requests as "function register; ...".
inline std::string Described(const std::vector<drivesim::LoggedRequest>& requests) {
    std::string text;
    for (const drivesim::LoggedRequest& request : requests) {
        char line[32];
        std::snprintf(line, sizeof line, "%02X %04X; ", request.bytes[1],
                      request.bytes[2] << 8 | request.bytes[3]);
        text += line;
    }
    return text;
}
