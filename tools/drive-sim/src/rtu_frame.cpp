/*
 * Works on Modbus RTU frames as plain bytes: cuts requests out of a stream, computes checksums and
 * spoils replies on purpose. RequestFramer collects what arrives and asks KnownRequestLength where
 * the first request ends; bytes it cannot measure stay until TakePartial. MangleReply and
 * UseR640ExceptionCodes change a finished reply, and restamp the CRC where the changed frame
 * should still pass the receiver's check.
 */
#include "rtu_frame.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace drivesim::detail {

// Reads errno when it runs, so it belongs straight after the call that failed.
void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), "drive-sim: " + what);
}

// The Modbus CRC, worked from the lowest bit up: 0xA001 is the bit-reversed polynomial 0x8005.
uint16_t Crc16(std::span<const uint8_t> bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

void RestampCrc(std::vector<uint8_t>& frame) {
    if (frame.size() < 2) {
        return;
    }
    const uint16_t crc = Crc16(std::span(frame).first(frame.size() - 2));
    // Modbus RTU sends the CRC low byte first, unlike its other words.
    frame[frame.size() - 2] = static_cast<uint8_t>(crc & 0xFF);
    frame[frame.size() - 1] = static_cast<uint8_t>(crc >> 8);
}

// Gives the full frame length including the CRC, or 0 when the function is unknown or the byte
// count has not arrived yet.
size_t KnownRequestLength(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) {
        return 0;
    }
    switch (bytes[1]) {
        case 0x01:  // read coils .. write single register: address, value or count
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
            return 8;
        case 0x0F:  // write multiple: address, count, byte count, data
        case 0x10:
            // Nine bytes surround the data: station, function, address, count, byte count and CRC.
            // Writing two registers has byte count 4 and makes 13 bytes.
            return bytes.size() > 6 ? 9u + bytes[6] : 0;
        case 0x16:  // mask write: address, and-mask, or-mask
            return 10;
        case 0x17:  // read/write: read address and count, write address, count, byte count, data
            return bytes.size() > 10 ? 13u + bytes[10] : 0;
        default:
            return 0;
    }
}

void RequestFramer::Push(std::span<const uint8_t> bytes) {
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

// Takes one request per call and keeps the bytes behind it, so a caller repeats it until the
// result is empty.
std::vector<uint8_t> RequestFramer::TakeComplete() {
    const size_t length = KnownRequestLength(m_buffer);
    if (length == 0 || m_buffer.size() < length) {
        return {};
    }
    std::vector<uint8_t> frame(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(length));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(length));
    return frame;
}

std::vector<uint8_t> RequestFramer::TakePartial() {
    std::vector<uint8_t> frame;
    // The swap hands over all the bytes and leaves the buffer empty for the next request.
    frame.swap(m_buffer);
    return frame;
}

namespace {

bool IsReadReply(const std::vector<uint8_t>& reply) {
    // The shortest frame with a byte count: station, function, count and CRC. An exception reply
    // is as long, but its function has the top bit set and fails the test below.
    if (reply.size() < 5) {
        return false;
    }
    const uint8_t function = reply[1];
    return function == 0x01 || function == 0x02 || function == 0x03 || function == 0x04 || function == 0x17;
}

}  // namespace

void MangleReply(std::vector<uint8_t>& reply, const Fault& fault) {
    if (reply.empty()) {
        return;
    }
    switch (fault.kind) {
        case FaultKind::BadCrc:
            // Flipping all the bits makes sure that the byte differs from the right one.
            reply.back() ^= 0xFF;
            break;
        case FaultKind::WrongStation:
            reply[0] = fault.otherStation != 0 ? fault.otherStation : static_cast<uint8_t>(reply[0] + 1);
            RestampCrc(reply);
            break;
        case FaultKind::ShortReply:
            // A negative dropBytes counts as 0, and dropping more than the reply holds leaves it
            // empty, not wrapped to a huge size.
            reply.resize(reply.size() -
                         std::min(reply.size(), static_cast<size_t>(std::max(fault.dropBytes, 0))));
            break;
        case FaultKind::WrongByteCount:
            // Only a read reply has a byte count; other replies go out unchanged.
            if (IsReadReply(reply)) {
                reply[2] = static_cast<uint8_t>(reply[2] - 1);
                // With a valid CRC the byte count is the one thing wrong, so the receiver cannot
                // reject the frame by checksum.
                RestampCrc(reply);
            }
            break;
        case FaultKind::LeadingBytes:
            reply.insert(reply.begin(), fault.leadingBytes.begin(), fault.leadingBytes.end());
            break;
        case FaultKind::TrailingBytes:
            // With a delay set, the trailing bytes are not joined to the reply here.
            if (fault.delayMs == 0) reply.insert(reply.end(), fault.trailingBytes.begin(), fault.trailingBytes.end());
            break;
        default:
            break;
    }
    // Noise ahead of a spoilt reply: another device heard as the reply came.
    if (fault.kind != FaultKind::LeadingBytes && !reply.empty())
        reply.insert(reply.begin(), fault.leadingBytes.begin(), fault.leadingBytes.end());
}

void UseR640ExceptionCodes(std::vector<uint8_t>& reply) {
    // Touches exception replies with codes 1 to 4 and nothing else; code 2 becomes 0x52.
    if (reply.size() != 5 || (reply[1] & 0x80) == 0 || reply[2] < 1 || reply[2] > 4) return;
    reply[2] = static_cast<uint8_t>(0x50 + reply[2]);
    RestampCrc(reply);
}

}  // namespace drivesim::detail
