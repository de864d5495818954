// The drive link as the monitoring windows use it: reads of a few registers
// and single-register writes to one station, each with the transport's result
// kind and the reply's function byte, so that every caller judges a reply
// itself and chooses its own message. A program implements it on its session.
#pragma once

#include <cstdint>
#include <span>

#include "portwire/exchange.h"

struct RegisterResult {
    int kind = 0;           // CSerial::CommandSend: 0 a reply, 1 CRC error, 2 time-out, else failure
    uint8_t function = 0;   // reply byte 1 (function | 0x80 on an exception reply)
    uint8_t exception = 0;  // reply byte 2 of an exception reply
    // What the exchange met on the link: why it failed, whether the drive
    // answered a write's read-back (its writeFate Held or NotHeld), whether
    // the exchange before it was answered late, and whether another device
    // was heard while no whole reply came through.
    ExchangeReason reason = ExchangeReason::Ok;
    WriteFate writeFate = WriteFate::Answered;
    bool earlierAnsweredLate = false;
    bool otherTalker = false;

    // A reply of the expected function arrived.
    bool Ok(uint8_t expected) const { return kind == 0 && function == expected; }
    // The transport itself failed (no reply at all to judge).
    bool TransportFailed() const { return kind != 0; }
    // The drive answered with an exception reply: it refused the request.
    bool Refused() const { return kind == 0 && (function & 0x80) != 0; }
};

// The result of one exchange from how CSerial::CommandSend ended it and the reply.
inline RegisterResult RegisterResultOf(const ExchangeResult& exchange, const uint8_t* reply) {
    RegisterResult result;
    result.kind = exchange.errType;
    result.function = reply[1];
    result.exception = (reply[1] & 0x80) != 0 ? reply[2] : 0;
    result.reason = exchange.reason;
    result.writeFate = exchange.writeFate;
    result.earlierAnsweredLate = exchange.earlierAnsweredLate;
    result.otherTalker = exchange.otherTalker;
    return result;
}

// The exchange's result as far as `result` keeps it, for the texts that say
// what the link found of a failed exchange.
inline ExchangeResult ExchangeOf(const RegisterResult& result) {
    ExchangeResult exchange;
    exchange.errType = result.kind;
    exchange.reason = result.reason;
    exchange.writeFate = result.writeFate;
    exchange.earlierAnsweredLate = result.earlierAnsweredLate;
    exchange.otherTalker = result.otherTalker;
    return exchange;
}

class RegisterPort {
public:
    virtual ~RegisterPort() = default;
    // Function 0x03 of values.size() registers from `first`; the values are
    // filled only on a good reply.
    virtual RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) = 0;
    // Function 0x06 of one register.
    virtual RegisterResult Write(int station, uint16_t reg, uint16_t value) = 0;
    // How long one exchange may wait on the line: the link's reply time-out,
    // or the settle before a request after a failure where that is longer.
    virtual uint32_t LineWaitMs() const = 0;
};
