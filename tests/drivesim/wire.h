// What a master sees of the simulated drive: RTU frames built by hand (with a
// CRC computed here, independently of the drive) and a raw client on either
// line that sends bytes and collects whatever comes back.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"

namespace wire {

using Bytes = std::vector<uint8_t>;

uint16_t Crc16(const uint8_t* data, size_t size);
// `body` with its CRC appended.
Bytes WithCrc(std::initializer_list<uint8_t> body);
Bytes WithCrc(Bytes body);
bool CrcIsValid(const Bytes& frame);

Bytes ReadRequest(uint8_t station, uint16_t address, uint16_t count);
Bytes WriteRequest(uint8_t station, uint16_t address, uint16_t value);
Bytes WriteManyRequest(uint8_t station, uint16_t address, const std::vector<uint16_t>& values);
// The reply a drive gives to a read of `values`.
Bytes ReadReply(uint8_t station, const std::vector<uint16_t>& values);

enum class Transport { Pty, Tcp };
std::string Name(Transport transport);
inline void PrintTo(Transport transport, std::ostream* out) {
    *out << Name(transport);
}

// Bytes that came back, with when the first and the last of them arrived.
struct Received {
    Bytes bytes;
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point last;
    bool endOfFile = false;
};

class RawClient {
public:
    static std::unique_ptr<RawClient> OpenPty(const std::string& path);
    static std::unique_ptr<RawClient> ConnectTcp(uint16_t port);
    ~RawClient();

    void Send(const Bytes& bytes);
    // Waits up to `firstByteMs` for a reply, then reads until the line has
    // been quiet for `quietMs` once the reply looks whole (`firstByteMs`
    // before that), or until the peer closed.
    Received Receive(int firstByteMs = 500, int quietMs = 30);
    // Send, then Receive with the defaults.
    Bytes Exchange(const Bytes& request, int firstByteMs = 500);

private:
    RawClient(int fd, bool isSocket) : m_fd(fd), m_isSocket(isSocket) {}
    int m_fd;
    bool m_isSocket;
};

// Starts `drive` on `transport` and connects a raw client to it.
std::unique_ptr<RawClient> StartAndConnect(drivesim::DriveSim& drive, Transport transport);

}  // namespace wire
