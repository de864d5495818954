// Modbus RTU framing: CRC and the decision when a reply is complete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "portwire/exchange.h"

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001. Appended to a
// frame low byte first. A length of 0 yields 0xFFFF.
uint16_t ModbusCrc16(uint32_t length, const uint8_t* bytes);

// True when the last two bytes of the frame are the CRC of the bytes before them.
bool FrameCrcMatches(const uint8_t* bytes, size_t length);

// How far the bytes received so far go towards the reply of a request.
struct ReplyProgress {
    enum Kind {
        NeedMore,  // wait for more bytes
        Complete,  // the first `length` bytes are the reply (normal or exception)
        Foreign,   // the first `length` bytes are a frame that is not this reply: drop them
        Invalid,   // the reply cannot belong to the request (`reason` says why)
    };
    Kind kind = NeedMore;
    size_t length = 0;
    ExchangeReason reason = ExchangeReason::Ok;
    bool wholeFrame = false;  // Foreign: the bytes dropped are a whole frame of good CRC, not noise
};

// Decides on the bytes received so far, frame by frame from the first byte as
// a slave's frames lie on the line. A reply belongs to the request when it
// comes from the request's station with the request's function (or the
// function with bit 7 set, a 5-byte exception reply). A normal reply is
// complete at expectedLength bytes. Foreign, to be dropped: bytes that begin
// no frame a slave sends (noise), the first byte of a frame of another
// station or function whose CRC fails (what follows is looked at again), and
// whole frames that
// cannot be the reply, skipped whole: those of another station or function
// with a good CRC, and those of the right station and function with a good
// CRC but another byte count or echo (a late reply to an earlier request;
// `reason` says which). A frame whose length has not all arrived is waited
// for; what a frame holds is never taken as the reply. A read reply of
// another size whose CRC fails is Invalid with reason CrcError, unless a whole
// reply follows it.
ReplyProgress CheckReplyProgress(const uint8_t* request, size_t requestLength, const uint8_t* received,
                                 size_t receivedLength, size_t expectedLength);

// After a complete normal reply of good CRC: a write reply must echo the request
// (0x06: register and value; 0x10: first register and count).
bool ReplyEchoesRequest(const uint8_t* request, const uint8_t* reply);

constexpr size_t kExceptionReplyLength = 5;
