#include "portwire/framing.h"

uint16_t ModbusCrc16(uint32_t length, const uint8_t* bytes) {
    uint16_t crc = 0xFFFF;
    for (uint32_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

bool FrameCrcMatches(const uint8_t* bytes, size_t length) {
    if (length < 2) return false;
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(length - 2), bytes);
    return bytes[length - 2] == (crc & 0xFF) && bytes[length - 1] == (crc >> 8);
}

namespace {

constexpr uint8_t kFnReadRegisters = 0x03;
constexpr uint8_t kFnWriteRegister = 0x06;
constexpr uint8_t kFnWriteRegisters = 0x10;
constexpr uint8_t kHighestStation = 247;
constexpr uint8_t kMostReadBytes = 250;  // 125 registers

// A frame that can start at some byte, as far as the bytes from there tell.
struct Head {
    enum Kind {
        Pending,  // its length or some of its bytes have not arrived yet
        NoFrame,  // no frame on the line starts with these bytes
        Damaged,  // whole, with a CRC that does not match
        Whole,    // whole, with a matching CRC
    };
    Kind kind = Pending;
    size_t length = 0;
    bool ours = false;  // of the request's station and function (or its exception)
};

// Length of a frame of another station or function, where its header tells
// it: 0 while its byte count has not arrived; SIZE_MAX when no frame that a
// slave sends to this master starts so (no station a slave answers as, a
// function the master never asks for, a read's byte count no reply carries).
size_t ForeignFrameLength(const uint8_t* bytes, size_t have) {
    if (bytes[0] == 0 || bytes[0] > kHighestStation) return SIZE_MAX;
    const uint8_t function = bytes[1] & 0x7F;
    if (function != kFnReadRegisters && function != kFnWriteRegister && function != kFnWriteRegisters)
        return SIZE_MAX;
    if (bytes[1] & 0x80) return kExceptionReplyLength;
    if (function != kFnReadRegisters) return 8;
    if (have < 3) return 0;
    const uint8_t count = bytes[2];
    return count == 0 || count % 2 != 0 || count > kMostReadBytes ? SIZE_MAX : 5u + count;
}

// Length of a frame of the request's station and function: an exception's, a
// read's by its byte count (0 while that has not arrived), else the expected
// one.
size_t OurFrameLength(const uint8_t* request, const uint8_t* bytes, size_t have, size_t expectedLength) {
    if (bytes[1] & 0x80) return kExceptionReplyLength;
    if (request[1] != kFnReadRegisters) return expectedLength;
    return have < 3 ? 0 : 5u + bytes[2];
}

Head HeadAt(const uint8_t* request, const uint8_t* bytes, size_t have, size_t expectedLength) {
    if (have < 2) return {};
    const bool ours = bytes[0] == request[0] && (bytes[1] & 0x7F) == request[1];
    const size_t length =
        ours ? OurFrameLength(request, bytes, have, expectedLength) : ForeignFrameLength(bytes, have);
    if (length == SIZE_MAX) return {Head::NoFrame, 0, false};
    if (length == 0 || have < length) return {Head::Pending, length, ours};
    return {FrameCrcMatches(bytes, length) ? Head::Whole : Head::Damaged, length, ours};
}

// Whether a frame of the request's station and function answers it: an
// exception does; a normal reply when it has the expected length (a read's
// byte count fits) and a write's echo fits (where the frame is long enough
// to hold one).
bool AnswersRequest(const uint8_t* request, const uint8_t* frame, size_t length, size_t expectedLength) {
    if (frame[1] & 0x80) return true;
    return length == expectedLength && (length < 6 || ReplyEchoesRequest(request, frame));
}

ReplyProgress Need() {
    return {};
}

ReplyProgress Done(size_t length) {
    return {ReplyProgress::Complete, length, ExchangeReason::Ok};
}

ReplyProgress Drop(size_t length, ExchangeReason reason, bool wholeFrame = false) {
    return {ReplyProgress::Foreign, length, reason, wholeFrame};
}

// The offset after the head at which a whole reply to the request starts,
// found by walking the line's frames from the byte after the head: a byte
// that begins no frame or a damaged one is stepped over, a whole frame of
// good CRC is passed whole, and a frame still arriving ends the walk. 0 when
// there is none.
size_t LaterReplyOffset(const uint8_t* request, const uint8_t* received, size_t receivedLength,
                        size_t expectedLength) {
    for (size_t at = 1; at < receivedLength;) {
        const Head head = HeadAt(request, received + at, receivedLength - at, expectedLength);
        switch (head.kind) {
            case Head::Pending:
                return 0;
            case Head::NoFrame:
            case Head::Damaged:
                ++at;
                break;
            case Head::Whole:
                if (head.ours && AnswersRequest(request, received + at, head.length, expectedLength))
                    return at;
                at += head.length;
                break;
        }
    }
    return 0;
}

// A whole frame of the request's station and function at the head.
ReplyProgress OurFrameAtHead(const uint8_t* request, const uint8_t* received, size_t receivedLength,
                             const Head& head, size_t expectedLength) {
    if (AnswersRequest(request, received, head.length, expectedLength) ||
        (head.kind == Head::Damaged && head.length == expectedLength)) {
        return Done(head.length);  // a damaged reply is the CRC check's to report
    }
    if (head.kind == Head::Whole) {
        // A late reply to an earlier request: never the answer, whatever it holds.
        return Drop(
            head.length,
            request[1] == kFnReadRegisters ? ExchangeReason::WrongByteCount : ExchangeReason::EchoMismatch,
            true);
    }
    // A damaged read reply of another size: stray bytes ahead of the reply
    // when the reply follows whole, else a damaged reply.
    if (const size_t later = LaterReplyOffset(request, received, receivedLength, expectedLength); later > 0)
        return Drop(later, ExchangeReason::ForeignReply);
    return {ReplyProgress::Invalid, head.length, ExchangeReason::CrcError};
}

}  // namespace

// Noise ahead of a frame (a line driver turning around, the rest of a frame
// cut short) is dropped up to the first byte that can begin a frame; a frame
// of another station or function whose CRC fails is noise in its first byte,
// and what follows is looked at again. A frame whose length has not all
// arrived is waited for, and a whole frame of good CRC is judged whole: what
// it holds is never looked into.
ReplyProgress CheckReplyProgress(const uint8_t* request, size_t requestLength, const uint8_t* received,
                                 size_t receivedLength, size_t expectedLength) {
    if (requestLength < 6) return Need();
    size_t noise = 0;
    Head head = HeadAt(request, received, receivedLength, expectedLength);
    while (head.kind == Head::NoFrame || (head.kind == Head::Damaged && !head.ours)) {
        ++noise;
        head = HeadAt(request, received + noise, receivedLength - noise, expectedLength);
    }
    if (noise > 0) return Drop(noise, ExchangeReason::ForeignReply);
    if (head.kind == Head::Pending) return Need();
    if (!head.ours) return Drop(head.length, ExchangeReason::ForeignReply, true);
    return OurFrameAtHead(request, received, receivedLength, head, expectedLength);
}

bool ReplyEchoesRequest(const uint8_t* request, const uint8_t* reply) {
    switch (request[1]) {
        case kFnWriteRegister:
        case kFnWriteRegisters:
            for (int i = 2; i < 6; ++i) {
                if (request[i] != reply[i]) return false;
            }
            return true;
        default:
            return true;
    }
}

const char* ExchangeReasonText(ExchangeReason reason) {
    switch (reason) {
        case ExchangeReason::Ok:
            return "reply received";
        case ExchangeReason::Exception:
            return "the drive answered with an exception";
        case ExchangeReason::CrcError:
            return "the reply's CRC is wrong";
        case ExchangeReason::Timeout:
            return "no reply within the time-out";
        case ExchangeReason::ShortReply:
            return "the reply stopped short";
        case ExchangeReason::ForeignReply:
            return "only replies of another station or function arrived";
        case ExchangeReason::WrongByteCount:
            return "the reply's byte count does not match the request";
        case ExchangeReason::EchoMismatch:
            return "the write reply does not echo the request";
        case ExchangeReason::NotOpen:
            return "no link is open";
        case ExchangeReason::LinkClosed:
            return "the connection was closed";
        case ExchangeReason::WriteFailed:
            return "the request could not be sent";
        case ExchangeReason::ReadFailed:
            return "the link failed while reading";
        case ExchangeReason::BadRequest:
            return "the request is not a Modbus frame";
        case ExchangeReason::LineBusy:
            return "the line never fell quiet, so the request was not sent";
    }
    return "unknown";
}
