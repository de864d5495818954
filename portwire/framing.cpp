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

// Length of a frame that is not the expected reply, where its header tells it.
// 0 when it cannot be known yet (more bytes needed); SIZE_MAX when it never can.
size_t ForeignFrameLength(const uint8_t* received, size_t receivedLength) {
    const uint8_t function = received[1];
    if (function & 0x80) return kExceptionReplyLength;
    switch (function) {
        case kFnReadRegisters:
            return receivedLength < 3 ? 0 : 5u + received[2];
        case kFnWriteRegister:
        case kFnWriteRegisters:
            return 8;
        default:
            return SIZE_MAX;
    }
}

ReplyProgress Need() {
    return {};
}

ReplyProgress Done(size_t length) {
    return {ReplyProgress::Complete, length, ExchangeReason::Ok};
}

}  // namespace

namespace {

// Where the head of the bytes is not the reply's: a whole frame of another
// station or function, when its header tells its length and its own CRC
// matches; else nothing can be said yet.
ReplyProgress ForeignAtHead(const uint8_t* received, size_t receivedLength) {
    const size_t length = ForeignFrameLength(received, receivedLength);
    if (length == 0 || length == SIZE_MAX || receivedLength < length || !FrameCrcMatches(received, length))
        return Need();
    return {ReplyProgress::Foreign, length, ExchangeReason::ForeignReply};
}

// Where the head is the request's station and function.
ReplyProgress OursAtHead(const uint8_t* request, const uint8_t* received, size_t receivedLength,
                         size_t expectedLength) {
    const uint8_t function = request[1];
    if (received[1] & 0x80) {
        return receivedLength < kExceptionReplyLength ? Need() : Done(kExceptionReplyLength);
    }
    if (function == kFnReadRegisters) {
        if (receivedLength < 3) return Need();
        const size_t length = 5u + received[2];
        if (length == expectedLength) return receivedLength < length ? Need() : Done(length);
        if (receivedLength < length) return Need();
        // A whole frame of another size: a stray reply to an earlier request is
        // skipped; a damaged one is a CRC error.
        if (!FrameCrcMatches(received, length))
            return {ReplyProgress::Invalid, length, ExchangeReason::CrcError};
        return {ReplyProgress::Foreign, length, ExchangeReason::WrongByteCount};
    }
    if (receivedLength < expectedLength) return Need();
    if ((function == kFnWriteRegister || function == kFnWriteRegisters) && expectedLength >= 6 &&
        FrameCrcMatches(received, expectedLength) && !ReplyEchoesRequest(request, received)) {
        return {ReplyProgress::Foreign, expectedLength, ExchangeReason::EchoMismatch};
    }
    return Done(expectedLength);
}

// Whether a whole reply to the request starts at `at`: its station and
// function, its length (an exception's, or the expected one with a read's
// byte count to match) and its CRC.
bool WholeReplyAt(const uint8_t* request, const uint8_t* received, size_t receivedLength, size_t at,
                  size_t expectedLength) {
    const uint8_t* frame = received + at;
    const size_t have = receivedLength - at;
    if (have < kExceptionReplyLength || frame[0] != request[0] || (frame[1] & 0x7F) != request[1])
        return false;
    if (frame[1] & 0x80) return FrameCrcMatches(frame, kExceptionReplyLength);
    if (have < expectedLength) return false;
    if (request[1] == kFnReadRegisters && 5u + frame[2] != expectedLength) return false;
    return FrameCrcMatches(frame, expectedLength);
}

// The offset after the head at which a whole reply to the request starts; 0
// when there is none.
size_t LaterReplyOffset(const uint8_t* request, const uint8_t* received, size_t receivedLength,
                        size_t expectedLength) {
    for (size_t at = 1; at + kExceptionReplyLength <= receivedLength; ++at) {
        if (WholeReplyAt(request, received, receivedLength, at, expectedLength)) return at;
    }
    return 0;
}

}  // namespace

// Bytes that do not begin the reply (noise as a line driver turns around, a
// frame cut short) may sit before it. Before they are given up on as a frame
// of their own, whose length their header would only claim, the reply is
// looked for at every later byte, and only what precedes it is dropped.
ReplyProgress CheckReplyProgress(const uint8_t* request, size_t requestLength, const uint8_t* received,
                                 size_t receivedLength, size_t expectedLength) {
    if (requestLength < 6 || receivedLength < 2) return Need();
    const bool ours = received[0] == request[0] && (received[1] & 0x7F) == request[1];
    const ReplyProgress atHead = ours ? OursAtHead(request, received, receivedLength, expectedLength)
                                      : ForeignAtHead(received, receivedLength);
    if (atHead.kind == ReplyProgress::Complete || atHead.kind == ReplyProgress::Foreign) return atHead;
    if (const size_t later = LaterReplyOffset(request, received, receivedLength, expectedLength); later > 0)
        return {ReplyProgress::Foreign, later, ExchangeReason::ForeignReply};
    return atHead;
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
