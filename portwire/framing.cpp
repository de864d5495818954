#include "portwire/framing.h"

#include <algorithm>
#include <array>

namespace {

// The CRC's eight shifts of one byte, worked out once for every byte value:
// each frame a reply passes is checked twice (the framing and the taken
// reply), and a byte at a time is an eighth of the work of a bit at a time.
constexpr std::array<uint16_t, 256> kCrcOfByte = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
        auto crc = static_cast<uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        table[value] = crc;
    }
    return table;
}();

}  // namespace

uint16_t ModbusCrc16(uint32_t length, const uint8_t* bytes) {
    uint16_t crc = 0xFFFF;
    for (uint32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrcOfByte[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

bool FrameCrcMatches(const uint8_t* bytes, size_t length) {
    if (length < 2) return false;
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(length - 2), bytes);
    return bytes[length - 2] == (crc & 0xFF) && bytes[length - 1] == (crc >> 8);
}

uint16_t BuildSixByteFrame(uint8_t station, uint8_t function, uint16_t reg, uint16_t word, uint8_t out[8]) {
    out[0] = station;
    out[1] = function;
    out[2] = static_cast<uint8_t>(reg >> 8);
    out[3] = static_cast<uint8_t>(reg & 0xFF);
    out[4] = static_cast<uint8_t>(word >> 8);
    out[5] = static_cast<uint8_t>(word & 0xFF);
    const uint16_t crc = ModbusCrc16(6, out);
    out[6] = static_cast<uint8_t>(crc & 0xFF);
    out[7] = static_cast<uint8_t>(crc >> 8);
    return crc;
}

namespace {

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
    enum Role {
        Other,      // a frame of another station, function or shape: never the reply
        Reply,      // of the reply's shape (or an exception of the request's function)
        Echo,       // the request itself, heard back: skipped whole, telling nothing
        WrongSize,  // of the reply's length with a byte count no frame has: the reply, spoilt
    };
    Kind kind = Pending;
    size_t length = 0;
    Role role = Other;
};

Head Sized(const uint8_t* bytes, size_t have, size_t length, Head::Role role) {
    if (length == SIZE_MAX) return {Head::NoFrame, 0, role};
    if (length == 0 || have < length) return {Head::Pending, length, role};
    return {FrameCrcMatches(bytes, length) ? Head::Whole : Head::Damaged, length, role};
}

// Whether a byte can begin a slave's frame: no slave answers as station 0 or
// above 247.
bool BeginsAFrame(uint8_t byte) {
    return byte != 0 && byte <= kHighestStation;
}

// Length of a frame a slave sends, where its header tells it: 0 while its
// byte count has not arrived; SIZE_MAX when no frame that a slave sends to
// this master starts so (no station a slave answers as, a function the
// master never asks for, a read's byte count no reply carries).
size_t SlaveFrameLength(const uint8_t* bytes, size_t have) {
    if (!BeginsAFrame(bytes[0])) return SIZE_MAX;
    const uint8_t function = bytes[1] & 0x7F;
    if (function != kFnReadRegisters && function != kFnWriteRegister && function != kFnWriteRegisters)
        return SIZE_MAX;
    if (bytes[1] & 0x80) return kExceptionReplyLength;
    if (function != kFnReadRegisters) return kWriteReplyLength;
    if (have < 3) return 0;
    const uint8_t count = bytes[2];
    return count == 0 || count % 2 != 0 || count > kMostReadBytes ? SIZE_MAX : 5u + count;
}

Head SlaveHead(const uint8_t* bytes, size_t have) {
    if (have > 0 && !BeginsAFrame(bytes[0])) return {Head::NoFrame, 0, Head::Other};
    if (have < 2) return {};
    return Sized(bytes, have, SlaveFrameLength(bytes, have), Head::Other);
}

// Whether the bytes so far are the request's first bytes.
bool BeginsAsRequest(const uint8_t* request, size_t requestLength, const uint8_t* bytes, size_t have) {
    const size_t n = have < requestLength ? have : requestLength;
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] != request[i]) return false;
    }
    return true;
}

// Whether the bytes so far carry the reply's header: a read reply's byte
// count is the request's register count twice, a write reply holds the
// request's register (0x06) or first register and count (0x10). `known`
// is false while the bytes that tell have not all arrived.
bool HasReplyHeader(const uint8_t* request, size_t expectedLength, const uint8_t* bytes, size_t have,
                    bool& known) {
    const size_t tells = request[1] == kFnReadRegisters ? 3 : request[1] == kFnWriteRegister ? 4 : 6;
    known = have >= tells;
    if (request[1] == kFnReadRegisters) return !known || bytes[2] == expectedLength - 5;
    for (size_t i = 2; i < tells && i < have; ++i) {
        if (bytes[i] != request[i]) return false;
    }
    return true;
}

// Bytes that so far are the request and carry the header of its reply, where
// the reply is shorter than the request: the request's first bytes may hold a
// good CRC at the reply's length (a read of one register whose register's
// high byte is 2, a write of several registers). While they keep coming as
// the request, the whole request decides: the request heard back. A frame of
// the reply's length and good CRC is the reply only once the line has fallen
// quiet behind it (a clean line whose reply begins as its request), and
// never where the request's echo is due: there it is the echo, stalled or cut
// short, and the drive's reply comes behind it.
Head ShorterReplyOrEcho(const uint8_t* bytes, size_t have, size_t requestLength, size_t expectedLength,
                        bool lineQuiet, bool echoDue) {
    const Head reply = Sized(bytes, have, expectedLength, Head::Reply);
    if (have >= requestLength || reply.kind == Head::Damaged)
        return Sized(bytes, have, requestLength, Head::Echo);
    if (reply.kind == Head::Whole && (echoDue || !lineQuiet))
        return {Head::Pending, requestLength, Head::Reply};
    return reply;
}

// The request heard back cut short or damaged: a frame of the request's
// station and function whose first bytes are the request's own, up to the
// reply's length where the reply is the shorter, with bytes behind them that
// are not the rest of the request; or, where the request's echo is due, a
// frame of the reply's shape (not a write of one register, which is its
// reply to the byte) whose CRC fails. Damage: stepped over a byte at a time
// to the frame behind it, the drive's answer, and never the reply, whatever
// its first bytes read.
bool DamagedEcho(const uint8_t* request, size_t requestLength, const uint8_t* bytes, size_t have,
                 size_t expectedLength, bool echoDue, const Head& reply) {
    if (requestLength > expectedLength && have > expectedLength &&
        BeginsAsRequest(request, requestLength, bytes, expectedLength))
        return true;
    return echoDue && requestLength != expectedLength && reply.kind == Head::Damaged;
}

// A frame of the request's station and function (not an exception). One rule
// for every such head: it is the reply when its header fits the request; the
// request heard back (an adapter that hears itself) is skipped whole; a
// whole frame of good CRC of another shape (a late reply to an earlier
// request) is skipped whole; a read reply whose byte count no frame carries
// is the reply spoilt when the reply's length of bytes has a good CRC;
// anything else begins no frame.
//
// The request heard back and a reply that begins byte for byte as the
// request (a read whose register's high byte is twice its count, and whose
// first values happen to continue the request) are told apart by their
// lengths alone: where the reply is the longer, such a frame is the reply
// when the reply's whole length holds a good CRC, else the request heard
// back; where the reply is the shorter, the request's whole length heard is
// its echo, and the reply's length of it only the reply once the line has
// fallen quiet there (see ShorterReplyOrEcho). A write of one register
// heard back is its reply to the byte: only `echoDue` (the line's latest
// evidence says it echoes, and this request's echo has not come yet) makes
// it the echo.
Head OurHead(const uint8_t* request, size_t requestLength, const uint8_t* bytes, size_t have,
             size_t expectedLength, bool echoDue, bool lineQuiet) {
    bool known = false;
    const bool replyHeader = HasReplyHeader(request, expectedLength, bytes, have, known);
    if (!known) return {Head::Pending, 0, Head::Reply};
    // A request as long as its reply (a write of one register) is taken for
    // its echo only with `echoDue`: without it, its bytes need no comparing.
    const bool mayBeEcho = echoDue || requestLength != expectedLength;
    if (mayBeEcho && BeginsAsRequest(request, requestLength, bytes, have)) {
        if (requestLength == expectedLength) {
            return Sized(bytes, have, requestLength, Head::Echo);
        } else if (!replyHeader) {
            return Sized(bytes, have, requestLength, Head::Echo);
        } else if (requestLength > expectedLength) {
            return ShorterReplyOrEcho(bytes, have, requestLength, expectedLength, lineQuiet, echoDue);
        } else {
            // It was the request heard back when the reply's length of it
            // fails its CRC, or when the line fell quiet before that length
            // came (the drive's answer behind the echo is shorter: an
            // exception).
            const Head reply = Sized(bytes, have, expectedLength, Head::Reply);
            const bool cutShort = reply.kind == Head::Pending && lineQuiet && have >= requestLength;
            return reply.kind == Head::Damaged || cutShort ? Sized(bytes, have, requestLength, Head::Echo)
                                                           : reply;
        }
    }
    if (replyHeader) {
        const Head reply = Sized(bytes, have, expectedLength, Head::Reply);
        if (DamagedEcho(request, requestLength, bytes, have, expectedLength, echoDue, reply))
            return {Head::Damaged, requestLength, Head::Echo};
        return reply;
    }
    if (request[1] != kFnReadRegisters) return Sized(bytes, have, kWriteReplyLength, Head::Other);
    const size_t length = SlaveFrameLength(bytes, have);
    if (length != SIZE_MAX) return Sized(bytes, have, length, Head::Other);
    // A byte count no frame has: the reply with a spoilt byte count, when
    // the reply's length of bytes holds a good CRC, else no frame.
    const Head spoilt = Sized(bytes, have, expectedLength, Head::WrongSize);
    return spoilt.kind == Head::Damaged ? Head{Head::NoFrame, 0, Head::Other} : spoilt;
}

Head HeadAt(const uint8_t* request, size_t requestLength, const uint8_t* bytes, size_t have,
            size_t expectedLength, bool echoDue, bool lineQuiet) {
    if (have > 0 && !BeginsAFrame(bytes[0])) return {Head::NoFrame, 0, Head::Other};
    // A lone first byte may begin the reply.
    if (have < 2) return {Head::Pending, 0, have == 1 && bytes[0] == request[0] ? Head::Reply : Head::Other};
    const bool ours = bytes[0] == request[0] && (bytes[1] & 0x7F) == request[1];
    if (!ours) return SlaveHead(bytes, have);
    if (bytes[1] & 0x80) return Sized(bytes, have, kExceptionReplyLength, Head::Reply);
    return OurHead(request, requestLength, bytes, have, expectedLength, echoDue, lineQuiet);
}

// Whether a whole frame of the reply's shape answers the request: an
// exception does; a normal reply when a write's echo fits (where the frame
// is long enough to hold one).
bool AnswersRequest(const uint8_t* request, const uint8_t* frame, size_t length) {
    if (frame[1] & 0x80) return true;
    return length < 6 || ReplyEchoesRequest(request, frame);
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

// Whether the bytes at a head are noise, to be stepped over one byte: they
// begin no frame, a damaged frame that is not the reply, or a frame that is
// not the reply and stopped coming before it was whole.
bool IsNoise(const Head& head, bool lineQuiet) {
    switch (head.kind) {
        case Head::NoFrame:
            return true;
        case Head::Damaged:
            return head.role != Head::Reply;
        case Head::Pending:
            return lineQuiet && head.role != Head::Reply;
        case Head::Whole:
            return false;
    }
    return false;
}

// The reason given for a whole frame of another shape that is dropped.
ExchangeReason OtherFrameReason(const uint8_t* request, const uint8_t* frame) {
    if (frame[0] != request[0] || (frame[1] & 0x7F) != request[1]) return ExchangeReason::ForeignReply;
    return request[1] == kFnReadRegisters ? ExchangeReason::WrongByteCount : ExchangeReason::EchoMismatch;
}

}  // namespace

// Noise ahead of a frame (a line driver turning around, the rest of a frame
// cut short) is dropped up to the first byte that can begin a frame; a frame
// that is not the reply and whose CRC fails is noise in its first byte, and
// what follows is looked at again. A frame whose length has not all arrived
// is waited for while the line carries bytes, and a whole frame of good CRC
// is judged whole: what it holds is never looked into.
ReplyProgress CheckReplyProgress(const uint8_t* request, size_t requestLength, const uint8_t* received,
                                 size_t receivedLength, size_t expectedLength, bool lineQuiet, bool echoDue) {
    if (requestLength < 6) return Need();
    size_t noise = 0;
    const auto headAt = [&](size_t at) {
        return HeadAt(request, requestLength, received + at, receivedLength - at, expectedLength, echoDue,
                      lineQuiet);
    };
    Head head = headAt(0);
    // The request heard back damaged tells that the line echoes, as it does
    // heard back whole; its bytes are stepped over as noise.
    const bool damagedEcho = head.kind == Head::Damaged && head.role == Head::Echo;
    while (noise < receivedLength && IsNoise(head, lineQuiet)) head = headAt(++noise);
    if (noise > 0) {
        ReplyProgress dropped = Drop(noise, damagedEcho ? ExchangeReason::Ok : ExchangeReason::ForeignReply);
        dropped.echo = damagedEcho;
        return dropped;
    }
    if (head.kind == Head::Pending) return Need();
    switch (head.role) {
        case Head::Echo: {
            ReplyProgress echo = Drop(head.length, ExchangeReason::Ok);
            echo.echo = true;
            return echo;
        }
        case Head::WrongSize:
            return {ReplyProgress::Invalid, head.length, ExchangeReason::CrcError};
        case Head::Other:
            return Drop(head.length, OtherFrameReason(request, received), true);
        case Head::Reply:
            break;
    }
    // A damaged reply is the CRC check's to report; a whole one that does
    // not echo a write is a late reply to an earlier request of the same
    // register, never the answer, whatever it holds.
    if (head.kind == Head::Damaged || AnswersRequest(request, received, head.length))
        return Done(head.length);
    return Drop(head.length, ExchangeReason::EchoMismatch, true);
}

WriteAnswer AnswerToWrite(const uint8_t* write, const uint8_t* frame, size_t length) {
    if (length == kExceptionReplyLength && frame[0] == write[0] && frame[1] == (write[1] | 0x80))
        return WriteAnswer::Refused;
    if (length == kWriteReplyLength && std::equal(frame, frame + length, write)) return WriteAnswer::Done;
    return WriteAnswer::None;
}

LineScan ScanLine(const uint8_t* bytes, size_t length, bool lineQuiet, const uint8_t* write) {
    LineScan scan;
    while (scan.judged < length) {
        const Head head = SlaveHead(bytes + scan.judged, length - scan.judged);
        if (head.kind == Head::Whole) {
            const uint8_t* frame = bytes + scan.judged;
            if (write && scan.answerLength == 0 &&
                AnswerToWrite(write, frame, head.length) != WriteAnswer::None) {
                scan.answerAt = scan.judged;
                scan.answerLength = head.length;
            } else {
                ++scan.wholeFrames;
            }
            scan.judged += head.length;
        } else if (IsNoise(head, lineQuiet)) {
            ++scan.judged;
            ++scan.noise;
        } else {
            break;
        }
    }
    return scan;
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
        case ExchangeReason::AskedInWait:
            return "the request was asked for while another was waiting for its reply, so it was not sent";
        case ExchangeReason::ReadsInDoubt:
            return "nothing was written: the values read before the write could not be confirmed";
    }
    return "unknown";
}

ExchangeResult TimedOutResult(bool partialReply, ExchangeReason skipped) {
    if (skipped == ExchangeReason::WrongByteCount || skipped == ExchangeReason::EchoMismatch)
        return {ErrTypeComm, skipped, 0, 0};
    if (partialReply) return {ErrTypeTimeout, ExchangeReason::ShortReply, 0, 0};
    return {ErrTypeTimeout,
            skipped == ExchangeReason::ForeignReply ? ExchangeReason::ForeignReply : ExchangeReason::Timeout,
            0, 0};
}
