// The drive link as the monitoring windows use it: reads of a few registers
// and single-register writes to one station, each with the transport's result
// kind and the reply's function byte, so that every caller judges a reply
// itself and chooses its own message. A program implements it on its session.
#pragma once

#include <cstdint>
#include <span>

struct RegisterResult {
    int kind = 0;           // CSerial::CommandSend: 0 a reply, 1 CRC error, 2 time-out, else failure
    uint8_t function = 0;   // reply byte 1 (function | 0x80 on an exception reply)
    uint8_t exception = 0;  // reply byte 2 of an exception reply

    // A reply of the expected function arrived.
    bool Ok(uint8_t expected) const { return kind == 0 && function == expected; }
    // The transport itself failed (no reply at all to judge).
    bool TransportFailed() const { return kind != 0; }
    // The drive answered with an exception reply: it refused the request.
    bool Refused() const { return kind == 0 && (function & 0x80) != 0; }
};

// The result of one exchange from CSerial::CommandSend's result kind and the reply.
inline RegisterResult RegisterResultOf(int kind, const uint8_t* reply) {
    RegisterResult result;
    result.kind = kind;
    result.function = reply[1];
    result.exception = (reply[1] & 0x80) != 0 ? reply[2] : 0;
    return result;
}

class RegisterPort {
public:
    virtual ~RegisterPort() = default;
    // Function 0x03 of values.size() registers from `first`; the values are
    // filled only on a good reply.
    virtual RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) = 0;
    // Function 0x06 of one register.
    virtual RegisterResult Write(int station, uint16_t reg, uint16_t value) = 0;
    // After an exchange that drew no answer in time: waits for the line to
    // settle, as the next request would, and tells whether the drive's answer
    // came late (CSerial::AnsweredLate). False where the port cannot tell.
    virtual bool AnsweredLate() { return false; }
};
