// Results of one request/reply exchange.
#pragma once

#include <cstdint>

// Result kind of CSerial::CommandSend, fixed by the callers' checks: 0 a reply
// arrived (a Modbus exception reply counts as a reply), 1 CRC error, 2 time-out,
// anything else a communication error; 4 a write refused before it went out,
// as the reads before it on its thread could not be proved in order. A write
// refused because the read that was to prove them failed carries that read's
// own result instead (a time-out, a CRC error, a failed link).
enum ErrType : int {
    ErrTypeReply = 0,
    ErrTypeCrc = 1,
    ErrTypeTimeout = 2,
    ErrTypeComm = 3,
    ErrTypeUnproven = 4,
};

// Why an exchange ended as it did, beyond the ErrType.
enum class ExchangeReason : uint8_t {
    Ok,              // normal reply
    Exception,       // Modbus exception reply; ExchangeResult::exceptionCode holds the code
    CrcError,        // the reply's CRC does not match
    Timeout,         // nothing arrived
    ShortReply,      // part of a reply arrived, the rest did not
    ForeignReply,    // only frames of another station or function arrived
    WrongByteCount,  // a read reply whose byte count does not match the request
    EchoMismatch,    // a write reply that does not echo the request
    NotOpen,         // no link is open
    LinkClosed,      // the peer closed the connection
    WriteFailed,     // the request could not be sent
    ReadFailed,      // the link failed while reading
    BadRequest,      // the request is too short to be a Modbus frame
    LineBusy,        // input never stopped long enough to let the line settle; nothing was sent
    AskedInWait,     // asked from inside another exchange's wait on the same thread; nothing was sent
    ReadsInDoubt,    // a write whose caller's reads could not be proved in order; nothing was sent
};

// What became of a write request (function 0x06 or 0x10). A drive acts on a
// write before it answers: a reply held back, spoilt, cut short or addressed
// elsewhere, or a line that failed while the reply was awaited, leaves the
// write in the drive though no answer tells it. The link then reads the
// registers the write carries back, and what the drive holds decides.
enum class WriteFate : uint8_t {
    Answered,  // the drive answered (a reply or an exception), or it was no write
    NotSent,   // the request did not go out: the drive cannot have taken it
    Held,      // the answer was lost; read back, the drive holds every value it carried
    NotHeld,   // the answer was lost; read back, the drive does not hold what it carried
    Unknown,   // the answer was lost and the drive could not be read back beyond doubt
};

struct ExchangeResult {
    int errType = ErrTypeComm;
    ExchangeReason reason = ExchangeReason::NotOpen;
    uint8_t exceptionCode = 0;
    // The system's error number (errno) behind WriteFailed, ReadFailed and
    // LinkClosed, so that a caller can say why the link failed; 0 where the
    // system gave none (the peer ended the connection in order) and for every
    // other reason.
    int systemError = 0;
    // Whether the request went out whole: a drive may have acted on it
    // although no answer came (a time-out, a reply spoilt or cut short, the
    // link failing while the reply was awaited).
    bool requestSent = false;
    // For a write request, what became of it (see WriteFate); Answered for
    // every other request.
    WriteFate writeFate = WriteFate::Answered;
    // The line settled before this request, and input came after the
    // exchange before it had ended: that exchange, which drew no answer in
    // its time, was answered late.
    bool earlierAnsweredLate = false;
    // No whole reply came through (see ReplyNotThrough; for a write refused
    // on its reads, to the read that was to prove them) while another device
    // was heard on the line: bytes that made no frame came while the
    // exchange awaited a reply (bytes on the idle line before its request
    // tell nothing of it). Its bytes may have spoilt the reply, or hidden a drive that stayed silent.
    // For a write refused as its reads are in doubt (ReadsInDoubt): such
    // bytes came while those reads and their closing read were made, and may
    // have spoilt what proves them.
    bool otherTalker = false;
};

// Whether an exchange that ended so ran out its time.
inline bool EndedOnTimeout(ExchangeReason reason) {
    switch (reason) {
        case ExchangeReason::Timeout:
        case ExchangeReason::ShortReply:
        case ExchangeReason::ForeignReply:
        case ExchangeReason::WrongByteCount:
        case ExchangeReason::EchoMismatch:
            return true;
        default:
            return false;
    }
}

// Whether an exchange that ended so sent its request and no whole reply of
// the drive came through: nothing, a reply cut short, spoilt or of another
// shape. Only such an ending can be another talker's doing.
inline bool ReplyNotThrough(ExchangeReason reason) {
    return reason == ExchangeReason::CrcError || EndedOnTimeout(reason);
}

// Plain-words text of a reason, for logs and detailed messages.
const char* ExchangeReasonText(ExchangeReason reason);

// Whether an exchange that ended so found the line lost: the drive gave no
// answer at all, a line that never fell quiet let no request out, or the
// link failed or is not open. Its next exchange will most likely meet the
// same; a drive that answered, however badly, is there.
inline bool LineLost(ExchangeReason reason) {
    switch (reason) {
        case ExchangeReason::Timeout:
        case ExchangeReason::LineBusy:
        case ExchangeReason::NotOpen:
        case ExchangeReason::LinkClosed:
        case ExchangeReason::WriteFailed:
        case ExchangeReason::ReadFailed:
            return true;
        default:
            return false;
    }
}
