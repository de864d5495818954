// Byte-level RTU helpers of the simulated drive: CRC, cutting the client's byte
// stream into request frames, and rewriting replies the way a fault says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

// The shortest RTU frame: station, function and CRC.
constexpr size_t kMinFrameLength = 4;

// The big-endian word at `at` of a frame.
inline uint16_t WordAt(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Throws the failure of the system call `what`, as errno tells it.
[[noreturn]] void ThrowErrno(const std::string& what);

uint16_t Crc16(std::span<const uint8_t> bytes);
// Replaces the last two bytes of `frame` with the CRC of the bytes before them.
void RestampCrc(std::vector<uint8_t>& frame);

// Cuts the bytes a client sends into request frames. Requests whose length
// follows from their first bytes end there, so back-to-back requests split
// correctly; anything else ends where the line falls quiet (TakePartial).
class RequestFramer {
public:
    void Push(std::span<const uint8_t> bytes);
    // The next whole request of a known length, or an empty vector.
    std::vector<uint8_t> TakeComplete();
    bool HasPartial() const { return !m_buffer.empty(); }
    std::vector<uint8_t> TakePartial();

private:
    std::vector<uint8_t> m_buffer;
};

// Length of the request at the front of `bytes` when its function tells it,
// or 0 when the function is not one of those or too few bytes are there yet.
size_t KnownRequestLength(std::span<const uint8_t> bytes);

// Rewrites a reply as `fault` says (bad CRC, wrong station, short reply, wrong
// byte count, bytes ahead of it). Faults about timing or silence leave the bytes alone.
void MangleReply(std::vector<uint8_t>& reply, const Fault& fault);

// An exception reply with a standard code 1 to 4 gets the R640's own code
// 0x51 to 0x54 (CRC stamped again); other replies stay as they are.
void UseR640ExceptionCodes(std::vector<uint8_t>& reply);

}  // namespace drivesim::detail
