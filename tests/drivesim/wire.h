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

// A client that knows its drive (StartAndConnect) asks the drive what it has
// dealt with and written, and so never takes a pause on a busy machine for
// the end of a reply. One that does not (a drive in another process, a second
// client) waits for the line to fall quiet.
class RawClient {
public:
    static std::unique_ptr<RawClient> OpenPty(const std::string& path);
    static std::unique_ptr<RawClient> ConnectTcp(uint16_t port);
    ~RawClient();

    void Send(const Bytes& bytes);
    // Waits up to `firstByteMs` for a reply, then reads until the line has
    // been quiet for `quietMs` once the reply looks whole (`firstByteMs`
    // before that), or until the peer closed.
    Received Receive(int firstByteMs = 5000, int quietMs = 30);
    // Once the drive has dealt with all this client sent, everything it wrote
    // that this client has not read yet (a client that knows its drive only).
    Received Collect();
    // Send, then Collect; without a drive to ask, Receive waiting up to
    // `firstByteMs` for the reply.
    Bytes Exchange(const Bytes& request, int firstByteMs = 5000);

private:
    friend std::unique_ptr<RawClient> StartAndConnect(drivesim::DriveSim& drive, Transport transport);
    RawClient(int fd, bool isSocket) : m_fd(fd), m_isSocket(isSocket) {}
    // Reads what comes within `timeoutMs` into `received`; false when nothing
    // came or the peer closed.
    bool ReadSome(Received& received, int timeoutMs);

    int m_fd;
    bool m_isSocket;
    const drivesim::DriveSim* m_drive = nullptr;
    uint64_t m_sent = 0;
    uint64_t m_received = 0;
};

// Checks the drive's `writes`: `count` of them, `bytesEach` bytes each, each
// at least `gap` after the one before.
void ExpectWritesApart(const std::vector<drivesim::LineWrite>& writes, size_t count, size_t bytesEach,
                       std::chrono::nanoseconds gap);

// Starts `drive` on `transport` and connects a raw client that knows it.
std::unique_ptr<RawClient> StartAndConnect(drivesim::DriveSim& drive, Transport transport);

}  // namespace wire
