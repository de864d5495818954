#include "portwire/serial.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "portwire/command_writes.h"
#include "portwire/followed_write.h"
#include "portwire/framing.h"
#include "portwire/line_turns.h"
#include "portwire/link_backend.h"

namespace {

constexpr size_t kMaxFrame = 256;

// What an exchange had heard when its time ran out.
struct AtDeadline {
    std::vector<uint8_t> received;
    bool echoHeard = false;
    ExchangeReason skipped = ExchangeReason::Ok;
};

ExchangeResult Result(int errType, ExchangeReason reason, uint8_t exceptionCode = 0) {
    return {errType, reason, exceptionCode, 0};
}

// The time ran out. A drive that answered with frames of the right station and
// function that do not fit the request (wrong byte count or echo) gets a
// communication error; otherwise it is a time-out, with the reason telling
// silence from a reply that stopped short or replies of another station.
ExchangeResult TimedOutResult(bool partialReply, ExchangeReason skipped) {
    if (skipped == ExchangeReason::WrongByteCount || skipped == ExchangeReason::EchoMismatch) {
        return Result(ErrTypeComm, skipped);
    }
    if (partialReply) return Result(ErrTypeTimeout, ExchangeReason::ShortReply);
    return Result(ErrTypeTimeout, skipped == ExchangeReason::ForeignReply ? ExchangeReason::ForeignReply
                                                                          : ExchangeReason::Timeout);
}

bool IsWriteRequest(const uint8_t* request, uint32_t requestLength) {
    return requestLength >= 2 && (request[1] == kFnWriteRegister || request[1] == kFnWriteRegisters);
}

// A write of one register, whose echo is byte for byte its reply.
bool IsSingleWrite(const uint8_t* request, uint32_t requestLength, uint32_t expectedLength) {
    return requestLength == kWriteReplyLength && expectedLength == kWriteReplyLength &&
           request[1] == kFnWriteRegister;
}

// Whether the bytes begin with the whole request: heard back.
bool BeginsWithRequest(const std::vector<uint8_t>& bytes, const uint8_t* request, size_t requestLength) {
    return bytes.size() >= requestLength && std::equal(request, request + requestLength, bytes.begin());
}

// Whether an exchange that ended so ran out its time (TimedOutResult's reasons).
bool EndedOnTimeout(ExchangeReason reason) {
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

}  // namespace

CSerial::CSerial() {
    m_setIpTarget.sin_family = AF_INET;
    m_setIpTarget.sin_port = htons(30718);
    m_setIpTarget.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    m_received.reserve(kMaxFrame);
}

CSerial::~CSerial() = default;

int CSerial::InitComm(const char* portName, uint32_t baud, uint8_t dataBits, uint8_t parity, float stopBits,
                      uint32_t /*inQueue*/, uint32_t /*outQueue*/) {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return 0;
    CloseLocked();
    // What was in doubt on the link before is not on the link that opens now.
    m_proof.LinkOpened();
    m_settingsNotTaken.clear();
    const std::string name = portName ? portName : "";
    std::string error;
    LinkBackend* link = nullptr;
    if (name == "TCPIP") {
        link = OpenTcpLink(m_remoteAddress, m_connectTimeoutMs, &error);
    } else if (name.empty()) {
        error = "no port was chosen";
    } else {
        link = OpenSerialLink(name, baud, dataBits, parity, stopBits, m_lineTiming, &error,
                              &m_settingsNotTaken, m_adapterLatencyMs);
    }
    m_link.reset(link);
    m_portName = link ? name : std::string();
    m_lastOpenError = link ? std::string() : error;
    return link ? 1 : 0;
}

int CSerial::CommandSend(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                         uint32_t expectedLength) {
    ExchangeResult result;
    return CommandSend(request, requestLength, reply, expectedLength, result);
}

int CSerial::CommandSend(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                         uint32_t expectedLength, ExchangeResult& result) {
    std::unique_lock lock(m_mutex);
    result.exceptionCode = 0;
    result.systemError = 0;
    result.requestSent = false;
    result.writeFate = WriteFate::Answered;
    // Asked from inside another exchange's wait on the same thread.
    if (m_mutex.Reentered()) {
        result = Result(ErrTypeComm, ExchangeReason::AskedInWait);
        if (IsWriteRequest(request, requestLength)) result.writeFate = WriteFate::NotSent;
        return result.errType;
    }
    TakeTurn(this, lock);
    if (GateWrite(request, requestLength, result)) {
        result.errType = ExchangeJudged(request, requestLength, reply, expectedLength, result);
    } else {
        result.writeFate = WriteFate::NotSent;
    }
    JudgeRefusalBehind();
    TellExchangeEnded(this, result, IsWriteRequest(request, requestLength));
    return result.errType;
}

// One exchange, and for a write what became of it. Every write request
// passes here, so every write path is judged alike: where a write went out
// and drew no answer the link can take (a time-out, a reply spoilt or cut
// short, a frame that may be its echo), the registers it carries are read
// back at once, and the drive's answer to the write that comes ahead of the
// read's reply, or what the drive holds, decides it.
int CSerial::ExchangeJudged(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                            uint32_t expectedLength, ExchangeResult& result) {
    const uint64_t unrequestedBefore = m_unrequested.load();
    const uint64_t sentBefore = m_requestsSent;
    FollowedWrite write;
    const bool isWrite = write.Follow(request, requestLength, expectedLength);
    const bool single = IsSingleWrite(request, requestLength, expectedLength);
    result.errType =
        Exchange(request, requestLength, reply, expectedLength, result, single ? &write : nullptr);
    NoteEnding(result.reason);
    result.requestSent = m_requestsSent != sentBefore;
    m_proof.NoteRead(request, requestLength, result.reason, unrequestedBefore);
    if (!isWrite || !result.requestSent) {
        if (isWrite)
            result.writeFate = result.errType == ErrTypeReply ? WriteFate::Answered : WriteFate::NotSent;
        return result.errType;
    }
    if (write.InDoubt()) {
        TellWriteFromItsEcho(reply, result, write);
    } else if (result.reason != ExchangeReason::Ok && result.reason != ExchangeReason::Exception) {
        TellLostWrite(reply, result, write);
    } else if (write.onImage) {
        TellWriteFromItsImage(reply, result, write);
    }
    return result.errType;
}

// A write of one register whose exchange took its own image for its reply,
// the line not known to echo: a refusal that came with that frame is the
// write's, and that frame its echo; else the write is followed past its
// exchange, as its refusal may still come behind it.
void CSerial::TellWriteFromItsImage(uint8_t* reply, ExchangeResult& result, FollowedWrite& write) {
    if (write.answer == WriteAnswer::Refused) {
        NoteLineEchoes();
        Finish(write.frame, write.length, reply, result);
        result.requestSent = true;
        return;
    }
    FollowPastItsExchange(write);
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
// otherwise the drive never answered: the write timed out, the line settling
// after it as after every time-out. A link that failed on the way tells
// nothing: its failure is the write's. A read-back that found the line clean
// ends the doubt of a line that echoed once: the next write of one register
// taken for its reply is the reply.
void CSerial::TellWriteFromItsEcho(uint8_t* reply, ExchangeResult& result, FollowedWrite& write) {
    const ExchangeResult taken = result;
    m_settlePending = false;
    if (write.answer != WriteAnswer::None) {
        NoteLineEchoes();
        Finish(write.frame, write.length, reply, result);
        result.requestSent = true;
        return;
    }
    ExchangeResult read;
    const ReadBackVerdict verdict = ReadBack(write, read);
    if (read.reason == ExchangeReason::LinkClosed || read.reason == ExchangeReason::ReadFailed ||
        read.reason == ExchangeReason::WriteFailed) {
        result = read;
        result.requestSent = true;
        result.writeFate = WriteFate::Unknown;
        return;
    }
    if (write.answer != WriteAnswer::None) {
        NoteLineEchoes();
        Finish(write.frame, write.length, reply, result);
    } else if (!m_lineEchoes || verdict == ReadBackVerdict::Held) {
        if (!m_lineEchoes && read.reason == ExchangeReason::Ok) m_echoShown = false;
        Finish(write.request, kWriteReplyLength, reply, result);
        if (verdict == ReadBackVerdict::Held) result.writeFate = WriteFate::Held;
    } else {
        result = taken.reason == ExchangeReason::Ok ? Result(ErrTypeTimeout, ExchangeReason::Timeout) : taken;
        result.writeFate = verdict == ReadBackVerdict::NotHeld ? WriteFate::NotHeld : WriteFate::Unknown;
        NoteEnding(result.reason);
    }
    result.requestSent = true;
}

// A write that went out and drew no answer the link could take: read back
// at once, not after the line settles, as its read-back takes the drive's
// late answer to the write for the write's own. A reply or a refusal that
// comes so is the write's answer; else the drive's registers decide: when it
// holds every value, the write is done and the reply the drive would have
// sent is put in `reply`; else the write's own result stands.
void CSerial::TellLostWrite(uint8_t* reply, ExchangeResult& result, FollowedWrite& write) {
    write.lost = true;
    m_settlePending = false;
    ExchangeResult read;
    const ReadBackVerdict verdict = ReadBack(write, read);
    if (write.answer != WriteAnswer::None) {
        Finish(write.frame, write.length, reply, result);
        result.requestSent = true;
        return;
    }
    if (verdict != ReadBackVerdict::Held) {
        result.writeFate = verdict == ReadBackVerdict::NotHeld ? WriteFate::NotHeld : WriteFate::Unknown;
        return;
    }
    Finish(write.image, kWriteReplyLength, reply, result);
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
CSerial::ReadBackVerdict CSerial::ReadBack(FollowedWrite& write, ExchangeResult& read, bool valuesDecide) {
    const uint64_t before = m_unrequested.load();
    uint8_t request[8];
    BuildSixByteFrame(write.request[0], kFnReadRegisters, write.first, write.count, request);
    uint8_t reply[kMaxFrame];
    m_proof.BeginWatch();
    read.errType = Exchange(request, sizeof request, reply, 5u + 2u * write.count, read, &write);
    NoteEnding(read.reason);
    m_proof.NoteRead(request, sizeof request, read.reason, before);
    if (read.reason != ExchangeReason::Ok || reply[1] != kFnReadRegisters) {
        m_proof.DropWatch();
        return ReadBackVerdict::Unknown;
    }
    if (!valuesDecide && (write.answer != WriteAnswer::None || (write.InDoubt() && !m_lineEchoes))) {
        m_proof.DropWatch();
        return ReadBackVerdict::Unneeded;
    }
    const bool readable = std::none_of(m_notReadBack.begin(), m_notReadBack.end(), [&](uint16_t reg) {
        return reg >= write.first && reg - write.first < write.count;
    });
    // A write its exchange told done, found held with no answer to it: the
    // read changes nothing, and needs no proof.
    if (valuesDecide && write.answer == WriteAnswer::None && readable && write.HeldBy(reply) &&
        m_unrequested.load() == before) {
        m_proof.DropWatch();
        return ReadBackVerdict::Held;
    }
    if (m_proof.EndWatch() && ProveCallerReads(true).reason != ExchangeReason::Ok)
        return ReadBackVerdict::Unknown;
    if (m_unrequested.load() != before || !readable) return ReadBackVerdict::Unknown;
    return write.HeldBy(reply) ? ReadBackVerdict::Held : ReadBackVerdict::NotHeld;
}

void CSerial::SetRegistersNotReadBack(std::vector<uint16_t> registers) {
    std::lock_guard lock(m_mutex);
    if (!m_mutex.Reentered()) m_notReadBack = std::move(registers);
}

// A watch asked from inside another exchange's wait on the same thread
// leaves the watch under way alone: every exchange asked there is refused.
void CSerial::BeginReadWatch() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return;
    m_proof.BeginWatch();
}

// A watch whose reads failed ends its caller's command: its reads decide no
// write and wait for no proof; reads of the caller's context from before it
// still wait for theirs.
void CSerial::DropReadWatch() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return;
    m_proof.DropWatch();
}

bool CSerial::CloseReadWatch() {
    std::unique_lock lock(m_mutex);
    if (m_mutex.Reentered()) return false;
    if (!m_proof.EndWatch()) return true;
    // Its closing read is an exchange boundary as a request is: a stop goes
    // ahead of it. A thread that so leaves its work keeps its reads unproved
    // (what it read decides nothing), the watch ended.
    TakeTurn(this, lock);
    const ExchangeResult closing = ProveCallerReads(true);
    JudgeRefusalBehind();
    TellExchangeEnded(this, closing, false);
    return closing.reason == ExchangeReason::Ok;
}

// A write request goes out only on proved reads of its caller's context.
// False, with the result set to what refused it, when it must not go out.
// Once refused for doubt, the context's writes are refused until it reads
// again: the values the write was decided on are still in doubt.
bool CSerial::GateWrite(const uint8_t* request, uint32_t requestLength, ExchangeResult& result) {
    if (!IsWriteRequest(request, requestLength)) return true;
    const ExchangeResult proof = m_proof.WritesRefused()
                                     ? Result(ErrTypeUnproven, ExchangeReason::ReadsInDoubt)
                                     : ProveCallerReads(false);
    if (proof.reason == ExchangeReason::Ok) return true;
    if (proof.reason == ExchangeReason::ReadsInDoubt) m_proof.RefuseUntilRead();
    result = proof;
    return false;
}

// Proves the calling context's reads not yet proved by their closing read (see
// ReadProof). Ok when they are proved, or nothing was taken since they last
// were. A closing read that failed (time-out, CRC error, the link failed, ...)
// tells nothing of the reads when no frame nobody asked for came since the
// first of them: its own result, and the reads stay to be proved. Else
// ReadsInDoubt: the reads cannot be proved (no shape left, an exception that
// an earlier read may have drawn, input nobody asked for), and they wait for
// no proof any longer.
ExchangeResult CSerial::ProveCallerReads(bool closingAWatch) {
    const ExchangeResult proved = Result(ErrTypeReply, ExchangeReason::Ok);
    const ExchangeResult inDoubt = Result(ErrTypeUnproven, ExchangeReason::ReadsInDoubt);
    ReadProof::Closing closing;
    const ReadProof::Need need = m_proof.PlanClosing(closing);
    if (need != ReadProof::Need::Send) {
        m_proof.Settle(need == ReadProof::Need::Nothing, closingAWatch);
        return need == ReadProof::Need::Nothing ? proved : inDoubt;
    }
    uint8_t request[8];
    BuildSixByteFrame(closing.station, kFnReadRegisters, closing.first, closing.count, request);
    uint8_t reply[kMaxFrame];
    ExchangeResult result;
    result.errType = Exchange(request, sizeof request, reply, 5u + 2u * closing.count, result);
    NoteEnding(result.reason);
    const bool noEvidence = m_proof.NoEvidenceSince(m_unrequested.load());
    const bool answered = result.reason == ExchangeReason::Ok || result.reason == ExchangeReason::Exception;
    const bool ownAnswer = result.reason == ExchangeReason::Ok || !closing.exceptionDrawn;
    const bool isProved = answered && ownAnswer && noEvidence;
    m_proof.NoteClosingRead(closing, result.reason, isProved);
    if (!answered && noEvidence) return result;
    m_proof.Settle(isProved, closingAWatch);
    return isProved ? proved : inDoubt;
}

// One exchange, under the lock: let the line settle and keep the frame gap,
// purge, send, then collect bytes until they form the reply that belongs to
// the request, or the time runs out. Frames of another station or function (a
// late reply to an earlier request, another master's traffic) are dropped and
// listening goes on.
int CSerial::Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                      ExchangeResult& result, FollowedWrite* write) {
    if (!m_link || m_link->Broken()) {
        result =
            m_link ? LinkFailure(ExchangeReason::LinkClosed) : Result(ErrTypeComm, ExchangeReason::NotOpen);
        return result.errType;
    }
    if (requestLength < 6 || expectedLength < kExceptionReplyLength || expectedLength > kMaxFrame) {
        result = Result(ErrTypeComm, ExchangeReason::BadRequest);
        return result.errType;
    }
    if (!PrepareToSend(result)) return result.errType;
    // Input on a line that should have been silent: a whole frame is a
    // repeated reply, or the real reply to a request whose answer was taken
    // from another frame.
    std::vector<uint8_t> waiting = std::exchange(m_afterReply, {});
    if (!m_link->Purge(waiting)) {
        result = LinkFailure(ExchangeReason::LinkClosed);
        return result.errType;
    }
    if (!waiting.empty()) {
        const ExchangeReason judged = JudgeStrayInput(std::move(waiting), write);
        if (judged == ExchangeReason::LineBusy) {
            result = Result(ErrTypeComm, judged);
            return result.errType;
        }
        if (judged != ExchangeReason::Ok) {
            result = LinkFailure(m_link->Broken() ? ExchangeReason::LinkClosed : judged);
            return result.errType;
        }
        m_link->WaitForFrameGap();
    }
    const int64_t timeoutNs = int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    const int64_t start = MonotonicNs();
    if (!m_link->SendAll(request, requestLength, start + timeoutNs + m_link->WireTimeNs(requestLength))) {
        result = LinkFailure(m_link->Broken() ? ExchangeReason::LinkClosed : ExchangeReason::WriteFailed);
        return result.errType;
    }
    ++m_requestsSent;
    const int64_t deadline = MonotonicNs() + timeoutNs + m_link->WireTimeNs(requestLength + expectedLength);
    const int64_t stallNs = FrameStallNs();
    // The link's own buffer, kept from exchange to exchange: no exchange runs
    // inside another, and a buffer of its own would cost an allocation each.
    std::vector<uint8_t>& received = m_received;
    received.clear();
    bool quiet = false;  // nothing has come for the frame stall since the last byte
    bool heard = false;  // any byte came
    // Where the line echoed when last seen, a write of one register comes
    // back first; until it has, a frame that is that write is its echo.
    bool echoDue = m_lineEchoes;
    bool echoHeard = false;
    ExchangeReason skipped = ExchangeReason::Ok;  // why the last dropped frame was not the reply
    // At the deadline the bytes in hand are judged once more as the line
    // leaves them, for nothing more will be waited for: a reply whole there
    // is decided, though the line has not been quiet behind it for the
    // frame stall. Failing that, the time-out tells of the bytes as they
    // were when the time ran out.
    std::optional<AtDeadline> atDeadline;
    for (;;) {
        const ReplyProgress progress = CheckReplyProgress(request, requestLength, received.data(),
                                                          received.size(), expectedLength, quiet, echoDue);
        switch (progress.kind) {
            case ReplyProgress::Foreign:
                // A whole frame (its own CRC holds) is a reply nobody asked
                // for; bytes that make no frame are noise. The request heard
                // back tells that the line hears itself.
                if (progress.wholeFrame && !TakeWriteAnswer(write, received.data(), progress.length))
                    NoteUnrequested();
                echoHeard = echoHeard || progress.echo;
                echoDue = echoDue && !progress.echo;
                received.erase(received.begin(),
                               received.begin() + static_cast<std::ptrdiff_t>(progress.length));
                if (progress.reason != ExchangeReason::Ok) skipped = progress.reason;
                continue;
            case ReplyProgress::Invalid:
                if (echoHeard) NoteLineEchoes();
                result = Result(progress.reason == ExchangeReason::CrcError ? ErrTypeCrc : ErrTypeComm,
                                progress.reason);
                return result.errType;
            case ReplyProgress::Complete:
                // A reply the request's echo did not come ahead of shows a
                // line that does not echo, but for a write of one register,
                // whose reply is its echo: on a line that has echoed, the
                // drive's answer behind it, or a read after it, tells.
                if (echoHeard) {
                    NoteLineEchoes();
                } else if (!IsSingleWrite(request, requestLength, expectedLength) || (received[1] & 0x80)) {
                    m_lineEchoes = false;
                } else if (write && write->request == request &&
                           BeginsWithRequest(received, request, requestLength)) {
                    if (m_echoShown) {
                        write->taken = FollowedWrite::Taken::AsReply;
                    } else {
                        write->onImage = true;
                    }
                }
                // The drive answers in order: a refusal of an earlier write
                // taken on its image would have come ahead of this reply.
                if (FollowedWrite* past = FollowedPast()) past->onImage = false;
                m_link->NoteReplyComplete();
                KeepAfterReply(received.data() + progress.length, received.size() - progress.length, write);
                return Finish(received.data(), progress.length, reply, result);
            case ReplyProgress::NeedMore:
                break;
        }
        if (atDeadline) {
            received.assign(atDeadline->received.begin(), atDeadline->received.end());
            NoteEchoAtTimeOut(request, requestLength, received, heard, atDeadline->echoHeard,
                              atDeadline->skipped, write);
            if (!received.empty()) {
                std::memcpy(reply, received.data(), std::min<size_t>(received.size(), expectedLength));
            }
            result = TimedOutResult(!received.empty(), atDeadline->skipped);
            return result.errType;
        }
        // While a frame arrives, the line is watched for a stall in it.
        const int64_t until =
            received.empty() || quiet ? deadline : std::min(deadline, m_link->LastReadNs() + stallNs);
        const size_t room = received.size() < kMaxFrame ? kMaxFrame - received.size() : 1;
        const auto outcome = m_link->ReadSome(received, room, until);
        if (outcome == LinkBackend::ReadOutcome::TimedOut && until < deadline) {
            quiet = true;
            continue;
        }
        quiet = false;
        if (outcome == LinkBackend::ReadOutcome::TimedOut) {
            atDeadline = AtDeadline{received, echoHeard, skipped};
            quiet = true;
            continue;
        }
        heard = heard || outcome == LinkBackend::ReadOutcome::Data;
        if (outcome != LinkBackend::ReadOutcome::Data) {
            result = LinkFailure(outcome == LinkBackend::ReadOutcome::Closed ? ExchangeReason::LinkClosed
                                                                             : ExchangeReason::ReadFailed);
            return result.errType;
        }
    }
}

// What an exchange that timed out shows of the line's echo. The request heard
// back whole and nothing after it (a reply that could have begun as it would
// have come whole) is the echo, of a drive that stayed silent. A line that
// echoes puts every request back, so silence shows a line that does not. A
// write of one register whose only frame was taken for its echo leaves the
// line's echo in doubt, for TellWriteFromItsEcho to resolve.
void CSerial::NoteEchoAtTimeOut(const uint8_t* request, size_t requestLength, std::vector<uint8_t>& received,
                                bool heard, bool echoHeard, ExchangeReason skipped, FollowedWrite* write) {
    if (BeginsWithRequest(received, request, requestLength)) {
        received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(requestLength));
        echoHeard = true;
    }
    if (write && write->request == request && echoHeard && received.empty() &&
        skipped != ExchangeReason::EchoMismatch) {
        write->taken = FollowedWrite::Taken::AsEcho;
    } else if (echoHeard) {
        NoteLineEchoes();
    } else if (!heard) {
        m_lineEchoes = false;
    }
}

// Counts the whole frames among bytes found where the line should have been
// silent. A frame still arriving is waited for until it is whole or the line
// stalls in it; bytes that make no frame are dropped without a count. A line
// that keeps a frame arriving for the whole reply time-out never fell quiet:
// LineBusy, and the request is not sent. Ok once every byte is judged;
// ReadFailed when the link failed.
ExchangeReason CSerial::JudgeStrayInput(std::vector<uint8_t> bytes, FollowedWrite* write) {
    const int64_t stallNs = FrameStallNs();
    const int64_t giveUpNs = MonotonicNs() + int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    for (;;) {
        const size_t judged = JudgeFrames(bytes.data(), bytes.size(), false, write);
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(judged));
        if (bytes.empty()) return ExchangeReason::Ok;
        const int64_t stallAt = m_link->LastReadNs() + stallNs;
        if (stallAt > giveUpNs) return ExchangeReason::LineBusy;
        const auto outcome = m_link->ReadSome(bytes, kMaxFrame, stallAt);
        if (outcome == LinkBackend::ReadOutcome::TimedOut) {
            JudgeFrames(bytes.data(), bytes.size(), true, write);
            return ExchangeReason::Ok;
        }
        if (outcome != LinkBackend::ReadOutcome::Data) return ExchangeReason::ReadFailed;
    }
}

// Counts the whole frames nobody asked for among bytes where the line should
// be silent; a frame that answers a followed write in doubt is that write's.
// Returns how many bytes from the start are judged (see ScanLine).
size_t CSerial::JudgeFrames(const uint8_t* bytes, size_t length, bool lineQuiet, FollowedWrite* write) {
    FollowedWrite* past = FollowedPast();
    FollowedWrite* looking = write && write->Looking() ? write : past && past->Looking() ? past : nullptr;
    const LineScan scan = ScanLine(bytes, length, lineQuiet, looking ? looking->image : nullptr);
    NoteUnrequested(scan.wholeFrames);
    if (scan.answerLength > 0 && !looking->TakeAnswer(bytes + scan.answerAt, scan.answerLength))
        NoteUnrequested();
    return scan.judged;
}

// Keeps a whole frame that answers the exchange's own write looked for, or
// else the command's write taken on its image before it; true when one took
// it.
bool CSerial::TakeWriteAnswer(FollowedWrite* write, const uint8_t* bytes, size_t length) {
    FollowedWrite* past = FollowedPast();
    return (write && write->TakeAnswer(bytes, length)) || (past && past->TakeAnswer(bytes, length));
}

namespace {

// The command whose writes the calling thread follows, on whichever line.
thread_local const CommandWrites* t_command = nullptr;

// Only the thread that runs the command follows its writes and judges what
// comes behind them: another thread's exchanges (a window's polls) only
// take the answer to them, which comes ahead of their own replies.
bool RunsTheCommand(const CommandWrites* command) {
    return command && t_command == command;
}

}  // namespace

FollowedWrite* CSerial::FollowedPast() {
    return m_command ? &m_command->m_followed : nullptr;
}

// A write of one register taken on its image is followed past its exchange
// for the command that sent it, until a later reply ends the wait for its
// refusal. A write sent outside a command is what its exchange told.
void CSerial::FollowPastItsExchange(const FollowedWrite& write) {
    if (!RunsTheCommand(m_command)) return;
    JudgeRefusalBehind();
    m_command->m_followed.FollowPast(write);
}

// A refusal found behind the command's write taken on its image, by an
// exchange after it: the write's own, should the frame its exchange took
// have been its echo, or a frame a relay repeated (an earlier refusal). What
// the drive holds decides, by one read of the register sent at once: a drive
// that holds the value took the write, and the frame is one nobody asked
// for; else the write was refused, and the line had echoed it. A write whose
// answer is no longer looked for is followed no longer.
void CSerial::JudgeRefusalBehind() {
    if (!RunsTheCommand(m_command)) return;
    FollowedWrite* past = FollowedPast();
    if (past->answer == WriteAnswer::Refused) {
        FollowedWrite probe;
        probe.FollowPast(*past);
        probe.onImage = false;
        ExchangeResult read;
        if (ReadBack(probe, read, true) == ReadBackVerdict::Held) {
            NoteUnrequested();
        } else {
            KeepRefusal(*past, past->frame[2]);
        }
    }
    if (!past->Looking()) *past = FollowedWrite{};
}

// The command's last write of one register taken on its image, which nothing
// since has answered: on a line that has echoed since the link opened, the
// frame its exchange took may have been its echo, with the drive's refusal
// still to come. One read of its register, sent at once, tells: the refusal
// comes ahead of the read's reply (the drive answers in order), and the value
// read tells whether the drive took it. A refusal of a drive that holds the
// value is a frame nobody asked for; a drive that sent none and does not hold
// it did not take the write. A line that never echoed sends nothing more:
// the frame was the reply.
void CSerial::ConcludeFollowed() {
    FollowedWrite* past = FollowedPast();
    if (!RunsTheCommand(m_command) || !past->Looking() || !m_echoEver || !m_link || m_link->Broken()) return;
    ExchangeResult read;
    const ReadBackVerdict verdict = ReadBack(*past, read, true);
    if (past->answer == WriteAnswer::Refused) {
        if (verdict == ReadBackVerdict::Held) {
            NoteUnrequested();
        } else {
            KeepRefusal(*past, past->frame[2]);
        }
    } else if (verdict == ReadBackVerdict::NotHeld) {
        KeepRefusal(*past, 0);
    }
    *past = FollowedWrite{};
}

void CSerial::KeepRefusal(const FollowedWrite& write, uint8_t exceptionCode) {
    m_echoShown = true;
    m_echoEver = true;
    const uint8_t* image = write.image;
    m_command->m_refusal = CommandWrites::Refusal{image[0], static_cast<uint16_t>(image[2] << 8 | image[3]),
                                                  static_cast<uint16_t>(image[4] << 8 | image[5]),
                                                  exceptionCode};
}

bool CSerial::BeginCommand(CommandWrites& command) {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered() || m_command) return false;
    m_command = &command;
    t_command = &command;
    return true;
}

void CSerial::EndCommand(CommandWrites& command) {
    std::lock_guard lock(m_mutex);
    if (m_command == &command) m_command = nullptr;
    if (t_command == &command) t_command = nullptr;
}

std::optional<CommandWrites::Refusal> CSerial::TakeCommandRefusal(bool conclude) {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered() || !RunsTheCommand(m_command)) return std::nullopt;
    JudgeRefusalBehind();
    if (conclude && m_command->m_followed.Looking()) ConcludeFollowed();
    return std::exchange(m_command->m_refusal, std::nullopt);
}

// Bytes that came with a taken reply: whole frames are counted now, noise is
// dropped, and a frame still arriving is kept to be judged before the next
// request.
void CSerial::KeepAfterReply(const uint8_t* bytes, size_t length, FollowedWrite* write) {
    if (length == 0) {
        m_afterReply.clear();
        return;
    }
    const size_t judged = JudgeFrames(bytes, length, false, write);
    m_afterReply.assign(bytes + judged, bytes + length);
}

// Before a request goes out: a settle where the last exchange left the line
// unclean, then what is left of the frame gap. False, with the result set,
// when the request must not be sent.
bool CSerial::PrepareToSend(ExchangeResult& result) {
    if (m_settlePending) {
        const ExchangeReason settled = SettleLine();
        if (settled == ExchangeReason::LineBusy) {
            result = Result(ErrTypeComm, settled);
            return false;
        }
        if (settled != ExchangeReason::Ok) {
            result = LinkFailure(settled);
            return false;
        }
    }
    m_link->WaitForFrameGap();
    return true;
}

// Discards input until none has come for the quiet time that the unclean
// exchange asked for, counted from its end or from the last byte since. A
// drive's late reply to the failed request arrives within that quiet time of
// the end and is dropped here; taken by the next exchange, it would pass
// every check of a request of the same shape. Input after that, once the
// wait has begun, is no such reply: the line is not quiet, and waiting on
// would hold the request back for as long as it talks. Ok once the line is
// quiet; LineBusy at the first byte read a frame stall (what an adapter may
// hold a byte back) past the late reply's time and the wait's start, so
// that no wait outlasts the late reply's time and one quiet time behind
// it; LinkClosed or ReadFailed when the link failed. What was waiting is
// taken first: it came before the wait began, however late it is read.
ExchangeReason CSerial::SettleLine() {
    const int64_t settleNs = int64_t{m_settleQuietMs} * 1'000'000;
    m_afterReply.clear();
    if (settleNs > 0) {
        std::vector<uint8_t> discarded;
        if (!m_link->Purge(discarded)) return ExchangeReason::LinkClosed;
        const int64_t giveUpNs =
            std::max(MonotonicNs(), m_settleFromNs + settleNs) + FrameStallNs() + settleNs;
        for (;;) {
            const int64_t quietUntil = std::max(m_settleFromNs, m_link->LastByteNs()) + settleNs;
            if (quietUntil > giveUpNs) return ExchangeReason::LineBusy;
            discarded.clear();
            const auto outcome = m_link->ReadSome(discarded, kMaxFrame, quietUntil);
            if (outcome == LinkBackend::ReadOutcome::TimedOut) break;
            if (outcome == LinkBackend::ReadOutcome::Closed) return ExchangeReason::LinkClosed;
            if (outcome == LinkBackend::ReadOutcome::Failed) return ExchangeReason::ReadFailed;
        }
    }
    m_settlePending = false;
    return ExchangeReason::Ok;
}

// Only an exchange that ended on a whole reply leaves the line clean. One that
// sent nothing changes nothing. After a time-out the reply may still be on its
// way: the line must then stay quiet for the reply time-out once more (the
// settle time at least), so that a reply up to twice the time-out late is
// dropped; a drive that has gone away costs that much more per exchange.
void CSerial::NoteEnding(ExchangeReason reason) {
    switch (reason) {
        case ExchangeReason::Ok:
        case ExchangeReason::Exception:
            m_settlePending = false;
            break;
        case ExchangeReason::NotOpen:
        case ExchangeReason::BadRequest:
        case ExchangeReason::LineBusy:
        case ExchangeReason::AskedInWait:
            break;
        default:
            m_settlePending = true;
            m_settleFromNs = MonotonicNs();
            m_settleQuietMs = m_settleMs;
            if (m_settleQuietMs > 0 && EndedOnTimeout(reason))
                m_settleQuietMs = std::max(m_settleQuietMs, m_replyTimeoutMs.load());
            break;
    }
}

// A failure of the link itself, with the system's reason where it gave one.
ExchangeResult CSerial::LinkFailure(ExchangeReason reason) const {
    ExchangeResult result = Result(ErrTypeComm, reason);
    result.systemError = m_link ? m_link->LastError() : 0;
    return result;
}

// A complete frame of the request's station and function: its CRC decides.
int CSerial::Finish(const uint8_t* frame, size_t length, uint8_t* reply, ExchangeResult& result) {
    std::memcpy(reply, frame, length);
    if (!CheckReplyCrc(frame, static_cast<uint32_t>(length))) {
        result = Result(ErrTypeCrc, ExchangeReason::CrcError);
    } else if (frame[1] & 0x80) {
        result = Result(ErrTypeReply, ExchangeReason::Exception, frame[2]);
    } else {
        result = Result(ErrTypeReply, ExchangeReason::Ok);
    }
    return result.errType;
}

uint32_t CSerial::Close() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return 1;
    const bool wasOpen = m_link != nullptr;
    CloseLocked();
    return wasOpen ? 0 : 1;
}

void CSerial::CloseLocked() {
    m_link.reset();
    m_lineEchoes = false;
    m_echoShown = false;
    m_echoEver = false;
    m_portName.clear();
    m_settlePending = false;
    m_afterReply.clear();
    if (m_command) {
        m_command->m_followed = FollowedWrite{};
        m_command->m_refusal.reset();
    }
}

uint32_t CSerial::Write(const uint8_t* bytes, uint32_t length, uint32_t* written, void* /*overlapped*/,
                        uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (written) *written = 0;
    if (m_mutex.Reentered()) return ErrTypeComm;
    TakeTurn(this, lock);
    if (!m_link || m_link->Broken()) return ErrTypeComm;
    ExchangeResult result;
    if (!GateWrite(bytes, length, result) || !PrepareToSend(result))
        return static_cast<uint32_t>(result.errType);
    const int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1'000'000 + m_link->WireTimeNs(length);
    if (!m_link->SendAll(bytes, length, deadline)) return ErrTypeComm;
    if (written) *written = length;
    return 0;
}

uint32_t CSerial::Read(uint8_t* buffer, uint32_t count, uint32_t* countRead, void* /*overlapped*/,
                       uint32_t timeoutMs) {
    std::lock_guard lock(m_mutex);
    if (countRead) *countRead = 0;
    if (m_mutex.Reentered() || !m_link || m_link->Broken()) return 1;
    std::vector<uint8_t> received;
    const int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1'000'000;
    while (received.size() < count) {
        const auto outcome = m_link->ReadSome(received, count - received.size(), deadline);
        if (outcome == LinkBackend::ReadOutcome::TimedOut) break;
        if (outcome != LinkBackend::ReadOutcome::Data) return 1;
    }
    std::copy(received.begin(), received.end(), buffer);
    if (countRead) *countRead = static_cast<uint32_t>(received.size());
    return 0;
}

int64_t CSerial::FrameStallNs() const {
    const int ms = m_frameStallMs;
    return ms < 0 ? m_link->FrameStallNs() : int64_t{ms} * 1'000'000;
}

bool CSerial::CheckReplyCrc(const uint8_t* bytes, uint32_t length) {
    return FrameCrcMatches(bytes, length);
}

void CSerial::PurgeInput() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return;
    std::vector<uint8_t> discarded;
    if (m_link) m_link->Purge(discarded);
    m_afterReply.clear();
}

bool CSerial::AnsweredLate() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered() || !m_link || !m_settlePending) return false;
    const int64_t endedNs = m_settleFromNs;
    // Input on a line that never fell quiet tells nothing of an answer.
    return SettleLine() == ExchangeReason::Ok && m_link->LastByteNs() > endedNs;
}

bool CSerial::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_link != nullptr;
}

bool CSerial::IsTcp() const {
    std::lock_guard lock(m_mutex);
    return m_link && m_link->IsTcp();
}

std::string CSerial::PortName() const {
    std::lock_guard lock(m_mutex);
    return m_portName;
}

std::string CSerial::SettingsNotTaken() const {
    std::lock_guard lock(m_mutex);
    return m_settingsNotTaken;
}

std::string CSerial::LastOpenError() const {
    std::lock_guard lock(m_mutex);
    return m_lastOpenError;
}
