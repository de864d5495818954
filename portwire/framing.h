// Modbus RTU framing: CRC and the decision when a reply is complete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "portwire/exchange.h"

// The longest RTU frame: station, function, 252 bytes of data and the CRC.
inline constexpr size_t kMaxFrame = 256;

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
    bool echo = false;        // Foreign: the bytes dropped are the request heard back, whole or damaged
};

// Decides on the bytes received so far, frame by frame from the first byte as
// a slave's frames lie on the line. A reply belongs to the request when it
// comes from the request's station with the request's function (or the
// function with bit 7 set, a 5-byte exception reply) and its header fits the
// request: a read reply's byte count is twice the request's register count, a
// write reply holds the request's register (and count). A normal reply is
// complete at expectedLength bytes. Foreign, to be dropped: bytes that begin
// no frame a slave sends (noise), the first byte of a frame that is not the
// reply and whose CRC fails (what follows is looked at again), the request
// itself heard back (an RS-485 adapter that hears itself; skipped whole,
// `echo` set), and whole frames of good CRC that cannot be the reply,
// skipped whole: those of another station or function, and those of the
// request's station and function of another shape (a late reply to an
// earlier request; `reason` says which). A frame that is not the reply and
// whose length has not all arrived is waited for while bytes come; once the
// line has fallen quiet (`lineQuiet`: the line stalled in it, see
// LinkBackend::FrameStallNs) it is noise. What a frame holds is never taken
// as the reply. A read reply whose byte count no frame carries, of the
// reply's length and good CRC, is Invalid with reason CrcError; so is a
// damaged reply of the reply's shape (Complete, for the CRC check to report).
//
// The request heard back is told apart from the reply by their lengths where
// they differ (a read, a write of several registers), whatever the line did
// before: where the reply is the longer, bytes that begin as the request and
// can still become the whole reply (a read reply whose byte count is the
// register's high byte, and whose values continue as the request) are the
// reply when the reply's whole length holds a good CRC, else the request heard
// back (`echo` set). Where the reply is the shorter (a read of one register,
// a write of several), bytes that keep coming as the request are decided by
// the request's whole length, the request heard back, and are the reply only
// when the line falls quiet once the reply's length has come, and no echo is
// due (`echoDue`: the line's latest evidence says it echoes, and this
// request's echo has not come yet). Bytes that are the request's own up to
// the reply's length and go on otherwise than the request are the request
// heard back cut short or damaged, as is, where its echo is due, a frame of
// the reply's shape whose CRC fails (a write of one register aside): damage,
// dropped as noise with `echo` set, never the reply. A write of one register
// heard back is byte for byte its reply: it is taken as the echo only with
// `echoDue`; the reply is then the frame after it.
ReplyProgress CheckReplyProgress(const uint8_t* request, size_t requestLength, const uint8_t* received,
                                 size_t receivedLength, size_t expectedLength, bool lineQuiet = false,
                                 bool echoDue = false);

// Frames on a line that nobody asked for (bytes before a request, after a
// taken reply): how many whole frames of good CRC the bytes hold, and how many
// bytes from the start are judged. The rest, from the first frame still
// arriving on, is judged once more bytes have come or, with `lineQuiet`, is
// noise up to the next frame.
// With `write` (a write of one register whose answer is looked for), a whole
// frame that answers it (see AnswerToWrite) is the write's: the first such,
// `answerAt`, `answerLength` bytes, is not counted.
struct LineScan {
    size_t wholeFrames = 0;
    size_t judged = 0;
    size_t answerAt = 0;
    size_t answerLength = 0;  // 0: no frame answers `write`
    size_t noise = 0;         // judged bytes that make no frame
};
LineScan ScanLine(const uint8_t* bytes, size_t length, bool lineQuiet, const uint8_t* write = nullptr);

// What a whole frame of good CRC says of a write of one register: done (its
// reply, which is the write heard back byte for byte), refused (an exception
// of the write's station and function), or nothing.
enum class WriteAnswer : uint8_t { None, Done, Refused };
WriteAnswer AnswerToWrite(const uint8_t* write, const uint8_t* frame, size_t length);

// After a complete normal reply of good CRC: a write reply must echo the request
// (0x06: register and value; 0x10: first register and count).
bool ReplyEchoesRequest(const uint8_t* request, const uint8_t* reply);

constexpr size_t kExceptionReplyLength = 5;

// The functions this master asks for, and the length of a write's reply.
constexpr uint8_t kFnReadRegisters = 0x03;
constexpr uint8_t kFnWriteRegister = 0x06;
constexpr uint8_t kFnWriteRegisters = 0x10;
constexpr size_t kWriteReplyLength = 8;

inline bool IsWriteRequest(const uint8_t* request, size_t requestLength) {
    return requestLength >= 2 && (request[1] == kFnWriteRegister || request[1] == kFnWriteRegisters);
}

// A write of one register, whose echo is byte for byte its reply.
inline bool IsSingleWrite(const uint8_t* request, size_t requestLength, size_t expectedLength) {
    return requestLength == kWriteReplyLength && expectedLength == kWriteReplyLength &&
           request[1] == kFnWriteRegister;
}

// How an exchange ends whose time ran out before a whole reply. A drive that
// answered with frames of the right station and function that do not fit the
// request (`skipped`: wrong byte count or echo) gets a communication error;
// otherwise it is a time-out, with the reason telling silence from a reply
// that stopped short (`partialReply`: bytes in hand, the line quiet behind
// them) or replies of another station.
ExchangeResult TimedOutResult(bool partialReply, ExchangeReason skipped);

// A request of six bytes and its CRC (a read: the first register and the
// count; a write of one register: the register and the value) into `out`;
// returns the CRC.
uint16_t BuildSixByteFrame(uint8_t station, uint8_t function, uint16_t reg, uint16_t word, uint8_t out[8]);
