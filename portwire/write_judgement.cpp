#include "portwire/write_judgement.h"

#include <cstring>

#include "portwire/framing.h"

namespace {

// One read of the registers the write carries, of its station, sent at once
// in a watch of its own (JudgedLine::SendReadBack), its reply in `reply`.
void SendReadOf(JudgedLine& line, FollowedWrite& write, ExchangeResult& read, uint8_t (&reply)[kMaxFrame]) {
    uint8_t request[8];
    BuildSixByteFrame(write.request[0], kFnReadRegisters, write.first, write.count, request);
    line.SendReadBack(request, sizeof request, reply, 5u + 2u * write.count, read, write);
}

}  // namespace

void WriteJudgement::Judge(uint8_t* reply, ExchangeResult& result) {
    if (m_write.InDoubt()) {
        TellWriteFromItsEcho(reply, result);
    } else if (result.reason != ExchangeReason::Ok && result.reason != ExchangeReason::Exception) {
        TellLostWrite(reply, result);
    } else if (m_write.onImage) {
        TellWriteFromItsImage(reply, result);
    } else if (result.reason == ExchangeReason::Exception && m_write.refusalInDoubt) {
        TellRefusalInDoubt(reply, result);
    }
}

// A write of one register whose exchange took its own image for its reply,
// the line not known to echo. A refusal that came in the same read behind
// that frame is judged as one that comes later is, by what the drive holds:
// a drive that holds the value took the write, and the refusal is a frame
// nobody asked for (a relay's repeat of an earlier one), the write done;
// else it is the write's, and that frame was its echo. Without one the write
// is followed past its exchange, as its refusal may still come behind it.
void WriteJudgement::TellWriteFromItsImage(uint8_t* reply, ExchangeResult& result) {
    FollowedWrite& write = m_write;
    if (write.answer == WriteAnswer::Refused) {
        if (DriveHoldsWrite(m_line, write)) {
            m_line.NoteUnrequestedFrame();
            return;
        }
        m_line.HeardEcho();
        m_line.TakeFrame(write.frame, write.length, reply, result);
        result.requestSent = true;
        return;
    }
    m_line.FollowPast(write);
}

// A write of one register whose exchange took a refusal for its answer, in
// doubt: the drive's last reply before it was a write of one register's
// taken on its image, and the line set that refusal apart from the drive's
// own answer (bytes came behind it, or it came far later than the drive
// answers). A refusal names no register: it may be that earlier write's,
// coming late, or a relay's repeat of one, ahead of this write's own answer,
// as well as this write's. The drive answers in order, so this write's own
// answer comes behind that frame and ahead of the reply to anything asked
// after it: found behind the frame in the same read, or else taken by a read
// of the register sent at once, it decides; the values that read shows
// decide nothing. This write's reply makes it done, and the frame is not its
// answer: it is the answer to the write the command follows past its
// exchange, which is judged in turn by a read of its own register (unless
// this write replaced its value), else a frame nobody asked for. A second
// refusal is this write's. With no answer of its own, the refusal is this
// write's, as taken.
void WriteJudgement::TellRefusalInDoubt(uint8_t* reply, ExchangeResult& result) {
    FollowedWrite& write = m_write;
    uint8_t refusal[kExceptionReplyLength];
    std::memcpy(refusal, reply, sizeof refusal);
    const bool followed = m_line.OfferRefusalBehind(refusal, sizeof refusal, write.first);
    if (write.answer == WriteAnswer::None) {
        ExchangeResult read;
        uint8_t readReply[kMaxFrame];
        SendReadOf(m_line, write, read, readReply);
        m_line.DropReadBackWatch();
    }
    if (write.answer == WriteAnswer::None) {
        if (followed) m_line.WithdrawRefusalBehind();
        return;
    }
    if (!followed) m_line.NoteUnrequestedFrame();
    m_line.TakeFrame(write.frame, write.length, reply, result);
}

// The frame the write's exchange took, for its echo or for its reply, is
// byte for byte the write's reply, and may be either. The drive answers in
// order: its answer to the write, where it gave one, comes before its reply
// to any request after it. So a frame answering the write that came behind
// that frame (a refusal, or the write's reply) decides it, and that frame
// was its echo. Where none has come yet, the write's read-back, sent at once
// (a late reply of the write cannot answer it), brings the drive's answer to
// the write ahead of its own reply, shows whether the line echoes now, and
// what the drive holds: when the line does not echo now, that frame was the
// reply; when the register holds the value written, the write is done (a
// line that echoes now and then may echo the read and not the write);
// otherwise the drive never answered: the write timed out, and its ending is
// noted as the time-out it is. A link that failed on the way tells
// nothing: its failure is the write's. A read-back that found the line clean
// ends the doubt of a line that echoed once: the next write of one register
// taken for its reply is the reply.
void WriteJudgement::TellWriteFromItsEcho(uint8_t* reply, ExchangeResult& result) {
    FollowedWrite& write = m_write;
    const ExchangeResult taken = result;
    if (write.answer != WriteAnswer::None) {
        m_line.HeardEcho();
        m_line.TakeFrame(write.frame, write.length, reply, result);
        result.requestSent = true;
        return;
    }
    ExchangeResult read;
    const ReadBackVerdict verdict = ReadBack(m_line, write, read);
    if (read.reason == ExchangeReason::LinkClosed || read.reason == ExchangeReason::ReadFailed ||
        read.reason == ExchangeReason::WriteFailed) {
        result = read;
        result.requestSent = true;
        result.writeFate = WriteFate::Unknown;
        return;
    }
    if (write.answer != WriteAnswer::None) {
        m_line.HeardEcho();
        m_line.TakeFrame(write.frame, write.length, reply, result);
    } else if (!m_line.EchoesNow() || verdict == ReadBackVerdict::Held) {
        if (read.reason == ExchangeReason::Ok) m_line.ReadBackFoundClean();
        m_line.TakeFrame(write.request, kWriteReplyLength, reply, result);
        if (verdict == ReadBackVerdict::Held) result.writeFate = WriteFate::Held;
    } else {
        result = taken.reason == ExchangeReason::Ok
                     ? ExchangeResult{ErrTypeTimeout, ExchangeReason::Timeout, 0, 0}
                     : taken;
        result.writeFate = verdict == ReadBackVerdict::NotHeld ? WriteFate::NotHeld : WriteFate::Unknown;
        m_line.NoteEnding(result.reason);
    }
    result.requestSent = true;
}

// A write that went out and drew no answer the link could take: read back
// at once, as its read-back takes the drive's late answer to the write for
// the write's own. A reply or a refusal that comes so is the write's answer;
// else the drive's registers decide: when it holds every value, the write is
// done and the reply the drive would have sent is put in `reply`; else the
// write's own result stands.
//
// The read-back begins at a boundary: a stop posted while the write waited
// for its answer goes first, so that it follows the one exchange in flight
// and no more, and the write is then of unknown fate.
void WriteJudgement::TellLostWrite(uint8_t* reply, ExchangeResult& result) {
    FollowedWrite& write = m_write;
    write.lost = true;
    m_line.TurnBoundary();
    ExchangeResult read;
    const ReadBackVerdict verdict = ReadBack(m_line, write, read);
    if (write.answer != WriteAnswer::None) {
        m_line.TakeFrame(write.frame, write.length, reply, result);
        result.requestSent = true;
        return;
    }
    if (verdict != ReadBackVerdict::Held) {
        result.writeFate = verdict == ReadBackVerdict::NotHeld ? WriteFate::NotHeld : WriteFate::Unknown;
        return;
    }
    m_line.TakeFrame(write.image, kWriteReplyLength, reply, result);
    result.requestSent = true;
    result.writeFate = WriteFate::Held;
}

// The one read-back of a write: a read of the registers it carries, of its
// station, sent at once. Its exchange takes the drive's answer to the write
// that comes ahead of its reply (the drive answers in order), and shows
// whether the line echoes now (Exchange notes it). Where the verdict rests on
// the values read (no answer to the write came, and the line echoes now or
// the write's answer was lost), the read is proved within a watch of its own
// as every read that decides something: Held or NotHeld when it went through
// and its proof holds, else Unknown. Where it does not, the read decides
// nothing and proves nothing (Unneeded).
ReadBackVerdict ReadBack(JudgedLine& line, FollowedWrite& write, ExchangeResult& read, bool valuesDecide) {
    const uint64_t before = line.UnrequestedFrames();
    uint8_t reply[kMaxFrame];
    SendReadOf(line, write, read, reply);
    if (read.reason != ExchangeReason::Ok || reply[1] != kFnReadRegisters) {
        line.DropReadBackWatch();
        return ReadBackVerdict::Unknown;
    }
    if (!valuesDecide &&
        (write.answer != WriteAnswer::None || (write.InDoubt() && !line.EchoesNow()))) {
        line.DropReadBackWatch();
        return ReadBackVerdict::Unneeded;
    }
    const bool readable = line.ReadsBack(write.first, write.count);
    // A write its exchange told done, found held with no answer to it: the
    // read changes nothing, and needs no proof.
    if (valuesDecide && write.answer == WriteAnswer::None && readable && write.HeldBy(reply) &&
        line.UnrequestedFrames() == before) {
        line.DropReadBackWatch();
        return ReadBackVerdict::Held;
    }
    // The read that proves the read-back of a write in its own exchange is a
    // boundary, as a closing read is: a stop posted while the write or its
    // read-back was under way goes ahead of it, and the write is then of
    // unknown fate (CSerial::CommandSend). A thread that so leaves its work
    // keeps its reads unproved.
    if (!line.ProveReadBack(!valuesDecide)) return ReadBackVerdict::Unknown;
    if (line.UnrequestedFrames() != before || !readable) return ReadBackVerdict::Unknown;
    return write.HeldBy(reply) ? ReadBackVerdict::Held : ReadBackVerdict::NotHeld;
}

bool DriveHoldsWrite(JudgedLine& line, const FollowedWrite& write) {
    FollowedWrite probe;
    probe.FollowPast(write);
    probe.onImage = false;
    ExchangeResult read;
    return ReadBack(line, probe, read, true) == ReadBackVerdict::Held;
}
