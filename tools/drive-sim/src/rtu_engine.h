// libmodbus as the RTU slave engine. libmodbus reads requests from and writes
// replies to a file descriptor; here that is one end of a socket pair, and the
// simulated drive feeds requests into and takes replies out of the other end.
// So libmodbus decides what is a valid request and builds every reply, and the
// drive stays free to frame, log, route and mangle the bytes around it.
// One thread only may use an engine.
#pragma once

#include <modbus/modbus.h>

#include <cstdint>
#include <span>
#include <vector>

namespace drivesim::detail {

class RtuEngine {
public:
    RtuEngine();
    ~RtuEngine();
    RtuEngine(const RtuEngine&) = delete;
    RtuEngine& operator=(const RtuEngine&) = delete;

    // Hands a request frame to libmodbus; false when libmodbus rejects it (bad
    // CRC, too short), as a drive ignores a garbled request.
    bool Receive(std::span<const uint8_t> frame);
    // libmodbus's reply to the received request from `map` (empty for a
    // broadcast, which libmodbus applies without answering).
    std::vector<uint8_t> Reply(modbus_mapping_t& map);
    // An exception reply with `code`: the request's function | 0x80.
    std::vector<uint8_t> ReplyException(uint8_t code);

    std::span<const uint8_t> Request() const;

private:
    std::vector<uint8_t> TakeOutput();

    modbus_t* m_ctx = nullptr;
    int m_engineFd = -1;  // libmodbus's end of the socket pair
    int m_feedFd = -1;    // ours
    uint8_t m_request[MODBUS_RTU_MAX_ADU_LENGTH] = {};
    int m_requestLength = 0;
};

}  // namespace drivesim::detail
