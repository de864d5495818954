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
#include "portwire/stray_input.h"
#include "portwire/write_judgement.h"

namespace {

// What an exchange had heard when its time ran out.
struct AtDeadline {
    std::vector<uint8_t> received;
    bool echoHeard = false;
    ExchangeReason skipped = ExchangeReason::Ok;
    // The line had not fallen quiet behind the bytes in hand for a frame
    // stall: they were still coming as the time ran out.
    bool stillComing = false;
};

ExchangeResult Result(int errType, ExchangeReason reason, uint8_t exceptionCode = 0) {
    return {errType, reason, exceptionCode, 0};
}

// Whether the bytes begin with the whole request: heard back.
bool BeginsWithRequest(const std::vector<uint8_t>& bytes, const uint8_t* request, size_t requestLength) {
    return bytes.size() >= requestLength && std::equal(request, request + requestLength, bytes.begin());
}

}  // namespace

CSerial::CSerial() {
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
    result.otherTalker = false;
    // Asked from inside another exchange's wait on the same thread.
    if (m_mutex.Reentered()) {
        result = Result(ErrTypeComm, ExchangeReason::AskedInWait);
        if (IsWriteRequest(request, requestLength)) result.writeFate = WriteFate::NotSent;
        return result.errType;
    }
    TakeTurn(this, lock);
    const bool isWrite = IsWriteRequest(request, requestLength);
    // A late answer is told with the exchange whose settle found it.
    m_settle.TakeLateAnswer();
    const uint64_t noiseBefore = m_stray.NoiseCount();
    try {
        if (GateWrite(request, requestLength, result)) {
            result.errType = ExchangeJudged(request, requestLength, reply, expectedLength, result);
        } else {
            result.writeFate = WriteFate::NotSent;
        }
    } catch (...) {
        // A turn given inside the exchange (TurnBoundary) ended the caller's
        // work: its gate learns what of the write went out, judged no further.
        if (isWrite && result.requestSent) result.writeFate = WriteFate::Unknown;
        TellExchangeEnded(this, result, isWrite);
        throw;
    }
    result.earlierAnsweredLate = m_settle.TakeLateAnswer();
    // Another talker heard while the exchange awaited a reply (its own, or
    // its write's read-back's): bytes on the idle line before it tell
    // nothing of why its reply did not come through. A write refused for
    // doubt carries what its gate found of the reads in doubt.
    if (result.reason != ExchangeReason::ReadsInDoubt)
        result.otherTalker = ReplyNotThrough(result.reason) && m_stray.NoiseCount() != noiseBefore;
    JudgeRefusalBehind();
    TellExchangeEnded(this, result, isWrite);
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
    const uint64_t unrequestedBefore = m_stray.Count();
    const uint64_t noiseBefore = m_stray.NoiseCount();
    const uint64_t sentBefore = m_requestsSent;
    WriteJudgement judgement(*this);
    const bool isWrite = judgement.Follow(request, requestLength, expectedLength);
    const bool single = IsSingleWrite(request, requestLength, expectedLength);
    result.errType = Exchange(request, requestLength, reply, expectedLength, result,
                              single ? &judgement.Write() : nullptr);
    result.requestSent = m_requestsSent != sentBefore;
    if (isWrite && result.requestSent) {
        m_settle.NoteWriteSent();
    } else {
        m_settle.NoteEnding(result.reason);
    }
    m_proof.NoteRead(request, requestLength, result.reason, unrequestedBefore, noiseBefore);
    if (!isWrite || !result.requestSent) {
        if (isWrite)
            result.writeFate = result.errType == ErrTypeReply ? WriteFate::Answered : WriteFate::NotSent;
        return result.errType;
    }
    judgement.Judge(reply, result);
    return result.errType;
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
// again: the values the write was decided on are still in doubt. A refusal
// for doubt tells whether another device was heard while those reads were
// made.
bool CSerial::GateWrite(const uint8_t* request, uint32_t requestLength, ExchangeResult& result) {
    if (!IsWriteRequest(request, requestLength)) return true;
    ExchangeResult proof;
    const uint64_t sentBefore = m_requestsSent;
    if (m_proof.WritesRefused()) {
        proof = Result(ErrTypeUnproven, ExchangeReason::ReadsInDoubt);
        proof.otherTalker = m_proof.DoubtHeardTalker();
    } else {
        proof = ProveCallerReads(false);
    }
    if (proof.reason == ExchangeReason::Ok) {
        // A closing read that went out was an exchange of its own, and the
        // write is the request after it: a stop posted while that read was
        // under way goes ahead of the write, as it goes ahead of any request.
        if (m_requestsSent != sentBefore) TurnBoundary();
        return true;
    }
    if (proof.reason == ExchangeReason::ReadsInDoubt) m_proof.RefuseUntilRead(proof.otherTalker);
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
// no proof any longer; the result tells whether another device was heard
// while they and their closing read were made (otherTalker).
ExchangeResult CSerial::ProveCallerReads(bool closingAWatch) {
    const ExchangeResult proved = Result(ErrTypeReply, ExchangeReason::Ok);
    ExchangeResult inDoubt = Result(ErrTypeUnproven, ExchangeReason::ReadsInDoubt);
    ReadProof::Closing closing;
    const ReadProof::Need need = m_proof.PlanClosing(closing);
    if (need != ReadProof::Need::Send) {
        // Reads with nothing to prove leave no doubt whose talker to tell.
        inDoubt.otherTalker = need == ReadProof::Need::InDoubt && m_proof.NoiseSince(m_stray.NoiseCount());
        m_proof.Settle(need == ReadProof::Need::Nothing, closingAWatch, inDoubt.otherTalker);
        return need == ReadProof::Need::Nothing ? proved : inDoubt;
    }
    uint8_t request[8];
    BuildSixByteFrame(closing.station, kFnReadRegisters, closing.first, closing.count, request);
    uint8_t reply[kMaxFrame];
    ExchangeResult result;
    result.errType = Exchange(request, sizeof request, reply, 5u + 2u * closing.count, result);
    m_settle.NoteEnding(result.reason);
    const bool noEvidence = m_proof.NoEvidenceSince(m_stray.Count());
    const bool answered = result.reason == ExchangeReason::Ok || result.reason == ExchangeReason::Exception;
    const bool ownAnswer = result.reason == ExchangeReason::Ok || !closing.exceptionDrawn;
    const bool isProved = answered && ownAnswer && noEvidence;
    m_proof.NoteClosingRead(closing, result.reason, isProved);
    if (!answered && noEvidence) return result;
    inDoubt.otherTalker = !isProved && m_proof.NoiseSince(m_stray.NoiseCount());
    m_proof.Settle(isProved, closingAWatch, inDoubt.otherTalker);
    return isProved ? proved : inDoubt;
}

// Whether the link is open and whole; else the result says why not.
bool CSerial::LinkUsable(ExchangeResult& result) const {
    if (m_link && !m_link->Broken()) return true;
    result = m_link ? LinkFailure(ExchangeReason::LinkClosed) : Result(ErrTypeComm, ExchangeReason::NotOpen);
    return false;
}

// Makes the line ready for a request: it settles where the last exchange
// left it unclean and keeps the frame gap, and input found waiting is
// judged. False, with the result set, when the request must not go out.
// `waited`: the line may have kept the request back (a settle, input still
// arriving), however long that took. The link must be usable (LinkUsable).
// Every request passes here and finds, as a rule, nothing waiting: that path
// is inlined into Exchange, and input found waiting is judged out of line.
inline bool CSerial::ReadyToSend(FollowedWrite* write, ExchangeResult& result, bool& waited) {
    waited = m_settle.Pending();
    if (!m_settle.PrepareToSend(*m_link, m_stray.AfterReply(), result)) return false;
    // Input found waiting joins the bytes kept from behind the last reply.
    std::vector<uint8_t>& waiting = m_stray.AfterReply();
    const bool purged = m_link->Purge(waiting);
    if (purged && waiting.empty()) [[likely]]
        return true;
    return JudgeWaitingInput(write, result, waited, purged);
}

// Input on a line that should have been silent: a whole frame is a
// repeated reply, or the real reply to a request whose answer was taken
// from another frame. Nothing of it is kept for the next request.
bool CSerial::JudgeWaitingInput(FollowedWrite* write, ExchangeResult& result, bool& waited, bool purged) {
    std::vector<uint8_t> waiting = std::exchange(m_stray.AfterReply(), {});
    if (!purged) {
        result = LinkFailure(ExchangeReason::LinkClosed);
        return false;
    }
    waited = true;
    const ExchangeReason judged = m_stray.JudgeStrayInput(*m_link, std::move(waiting), FrameStallNs(),
                                                          m_replyTimeoutMs.load(), write, FollowedPast());
    if (judged == ExchangeReason::LineBusy) {
        result = Result(ErrTypeComm, judged);
        return false;
    }
    if (judged != ExchangeReason::Ok) {
        result = LinkFailure(m_link->Broken() ? ExchangeReason::LinkClosed : judged);
        return false;
    }
    m_link->WaitForFrameGap();
    return true;
}

// One exchange, under the lock: let the line settle and keep the frame gap,
// purge, send, then collect bytes until they form the reply that belongs to
// the request, or the time runs out. Frames of another station or function (a
// late reply to an earlier request, another master's traffic) are dropped and
// listening goes on.
int CSerial::Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                      ExchangeResult& result, FollowedWrite* write) {
    if (!LinkUsable(result)) return result.errType;
    if (requestLength < 6 || expectedLength < kExceptionReplyLength || expectedLength > kMaxFrame) {
        result = Result(ErrTypeComm, ExchangeReason::BadRequest);
        return result.errType;
    }
    // A request that the line kept back waited with its turn taken: a stop
    // posted meanwhile goes first, and the line is made ready again after
    // it. A write's read-back is sent at once, its turn given or not.
    const bool readBack = write != nullptr && write->request != request;
    bool waited = false;
    if (!ReadyToSend(write, result, waited)) return result.errType;
    // The lock was let go for the turn: the link may have closed meanwhile.
    while (waited && !readBack && TakeTurn(this, m_mutex)) {
        if (!LinkUsable(result) || !ReadyToSend(write, result, waited)) return result.errType;
    }
    const int64_t timeoutNs = int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    const int64_t start = MonotonicNs();
    if (!m_link->SendAll(request, requestLength, start + timeoutNs + m_link->WireTimeNs(requestLength))) {
        result = LinkFailure(m_link->Broken() ? ExchangeReason::LinkClosed : ExchangeReason::WriteFailed);
        return result.errType;
    }
    ++m_requestsSent;
    const int64_t wireNs = m_link->WireTimeNs(requestLength + expectedLength);
    const int64_t deadline = MonotonicNs() + timeoutNs + wireNs;
    // When the reply could be whole, had the drive answered at once: the
    // request and its reply take their time on the wire (none on a line
    // that is not timed), and what a reply takes beyond it is the drive's.
    const int64_t soonestReply = start + wireNs;
    const int64_t stallNs = FrameStallNs();
    // The link's own buffer, kept from exchange to exchange: no exchange runs
    // inside another, and a buffer of its own would cost an allocation each.
    std::vector<uint8_t>& received = m_received;
    received.clear();
    bool quiet = false;  // nothing has come for the frame stall since the last byte
    bool heard = false;  // any byte came
    // Where the line echoed when last seen, a write of one register comes
    // back first; until it has, a frame that is that write is its echo.
    bool echoDue = m_evidence.EchoesNow();
    bool echoHeard = false;
    ExchangeReason skipped = ExchangeReason::Ok;  // why the last dropped frame was not the reply
    // At the deadline the bytes in hand are judged once more as the line
    // leaves them, for nothing more will be waited for: a reply whole there
    // is decided, though the line has not been quiet behind it for the
    // frame stall. Failing that, the time-out tells of the bytes as they
    // were when the time ran out: a reply stopped short only where the line
    // fell quiet behind them. Bytes still coming then are a reply late, or
    // another talker's that never lets the line fall quiet; either way no
    // answer came in time, and a silent drive on a busy line is told as
    // silent.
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
                    m_stray.Note();
                if (!progress.wholeFrame && !progress.echo) m_stray.NoteNoise();
                echoHeard = echoHeard || progress.echo;
                echoDue = echoDue && !progress.echo;
                received.erase(received.begin(),
                               received.begin() + static_cast<std::ptrdiff_t>(progress.length));
                // Only a frame tells why it was not the reply: noise, which
                // makes none, is no reply of another station.
                if (progress.wholeFrame && progress.reason != ExchangeReason::Ok) skipped = progress.reason;
                continue;
            case ReplyProgress::Invalid:
                if (echoHeard) m_evidence.HeardEcho();
                result = Result(progress.reason == ExchangeReason::CrcError ? ErrTypeCrc : ErrTypeComm,
                                progress.reason);
                return result.errType;
            case ReplyProgress::Complete:
                // A reply the request's echo did not come ahead of shows a
                // line that does not echo, but for a write of one register,
                // whose reply is its echo: on a line that has echoed, or
                // where it came far sooner than the drive answers, the
                // drive's answer behind it, or a read after it, tells.
                if (echoHeard) {
                    m_evidence.HeardEcho();
                    m_evidence.NoteReplyTime(m_link->LastReadNs() - soonestReply);
                } else if (!IsSingleWrite(request, requestLength, expectedLength) || (received[1] & 0x80)) {
                    m_evidence.HeardNoEcho();
                    m_evidence.NoteReplyTime(m_link->LastReadNs() - soonestReply);
                } else if (write && write->request == request &&
                           BeginsWithRequest(received, request, requestLength)) {
                    if (m_evidence.ShownSinceFoundClean() ||
                        m_evidence.SoonerThanTheDrive(m_link->LastReadNs() - soonestReply)) {
                        write->taken = FollowedWrite::Taken::AsReply;
                    } else {
                        write->onImage = true;
                    }
                }
                // The drive answers in order: a refusal of an earlier write
                // taken on its image would have come ahead of this reply. A
                // refusal of a write of one register names no register: it
                // may be that earlier write's, or another frame, ahead of
                // this write's own answer (WriteJudgement judges it), which
                // is looked for still.
                if (received[1] != (kFnWriteRegister | 0x80)) {
                    if (FollowedWrite* past = FollowedPast()) past->onImage = false;
                    m_imageLastTaken = write && write->request == request && write->onImage;
                } else if (m_imageLastTaken && write && write->request == request) {
                    write->refusalInDoubt = RefusalSetApart(received.size() - progress.length,
                                                            m_link->LastReadNs() - soonestReply);
                }
                m_link->NoteReplyComplete();
                // Bytes behind the reply are judged; a reply alone, the
                // common case, leaves nothing to judge or keep.
                if (received.size() > progress.length || !m_stray.AfterReply().empty())
                    m_stray.KeepAfterReply(received.data() + progress.length, received.size() - progress.length,
                                           write, FollowedPast());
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
            result = TimedOutResult(!received.empty() && !atDeadline->stillComing, atDeadline->skipped);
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
        const bool stalled = quiet;
        quiet = false;
        if (outcome == LinkBackend::ReadOutcome::TimedOut) {
            atDeadline = AtDeadline{received, echoHeard, skipped, !stalled};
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

// Whether a refusal that a write of one register took after a write taken
// on its image is set apart from the drive's own answer by what the line
// shows: bytes behind it in the same read (the write's own answer may be
// among them), or its coming far later than the drive answers (a relay's
// repeat, an earlier request's late answer). Otherwise it is the write's
// own, as the drive sends it on a clean line, and costs nothing more.
bool CSerial::RefusalSetApart(size_t bytesBehind, int64_t replyNs) const {
    return bytesBehind > 0 || m_evidence.LaterThanTheDrive(replyNs);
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
        m_evidence.HeardEcho();
    } else if (!heard) {
        m_evidence.HeardNoEcho();
    }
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
    return m_command ? &m_command->Followed() : nullptr;
}

// A refusal found behind the command's write taken on its image, by an
// exchange after it, is judged by the thread that runs the command.
void CSerial::JudgeRefusalBehind() {
    if (RunsTheCommand(m_command)) m_command->JudgeRefusalBehind(*this);
}

void CSerial::FollowPast(const FollowedWrite& write) {
    if (RunsTheCommand(m_command)) m_command->FollowPast(*this, write);
}

bool CSerial::OfferRefusalBehind(const uint8_t* frame, size_t length, uint16_t reg) {
    FollowedWrite* past = RunsTheCommand(m_command) ? FollowedPast() : nullptr;
    return past && past->first != reg && past->TakeAnswer(frame, length);
}

void CSerial::WithdrawRefusalBehind() {
    if (FollowedWrite* past = FollowedPast()) past->answer = WriteAnswer::None;
}

void CSerial::SendReadBack(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                           uint32_t expectedLength, ExchangeResult& read, FollowedWrite& write) {
    const uint64_t unrequestedBefore = m_stray.Count();
    const uint64_t noiseBefore = m_stray.NoiseCount();
    m_proof.BeginWatch();
    read.errType = Exchange(request, requestLength, reply, expectedLength, read, &write);
    m_settle.NoteEnding(read.reason);
    m_proof.NoteRead(request, requestLength, read.reason, unrequestedBefore, noiseBefore);
}

bool CSerial::ProveReadBack(bool aBoundary) {
    if (!m_proof.EndWatch()) return true;
    if (aBoundary) TurnBoundary();
    return ProveCallerReads(true).reason == ExchangeReason::Ok;
}

void CSerial::TurnBoundary() {
    // The lock is held once here, by CommandSend: the turn lets the line go.
    TakeTurn(this, m_mutex);
}

bool CSerial::ReadsBack(uint16_t first, uint16_t count) const {
    return std::none_of(m_notReadBack.begin(), m_notReadBack.end(),
                        [&](uint16_t reg) { return reg >= first && reg - first < count; });
}

bool CSerial::BeginCommand(CommandWrites& command) {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered() || m_command) return false;
    m_command = &command;
    t_command = &command;
    m_proof.CommandBoundary(false);
    return true;
}

void CSerial::EndCommand(CommandWrites& command) {
    std::lock_guard lock(m_mutex);
    if (m_command == &command) m_command = nullptr;
    if (t_command == &command) t_command = nullptr;
    m_proof.CommandBoundary(true);
}

std::optional<CommandRefusal> CSerial::TakeCommandRefusal(bool conclude) {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered() || !RunsTheCommand(m_command)) return std::nullopt;
    return m_command->TakeFound(*this, conclude && m_link && !m_link->Broken());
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
    m_evidence.Forget();
    m_portName.clear();
    m_settle.LinkClosed();
    m_stray.AfterReply().clear();
    m_imageLastTaken = false;
    if (m_command) m_command->LinkClosed();
}

uint32_t CSerial::Write(const uint8_t* bytes, uint32_t length, uint32_t* written, void* /*overlapped*/,
                        uint32_t timeoutMs) {
    ExchangeResult result;
    return Write(bytes, length, written, timeoutMs, result);
}

uint32_t CSerial::Write(const uint8_t* bytes, uint32_t length, uint32_t* written, uint32_t timeoutMs,
                        ExchangeResult& result) {
    std::unique_lock lock(m_mutex);
    if (written) *written = 0;
    result = {};
    if (m_mutex.Reentered()) return ErrTypeComm;
    TakeTurn(this, lock);
    if (!m_link || m_link->Broken()) return ErrTypeComm;
    if (!GateWrite(bytes, length, result) || !m_settle.PrepareToSend(*m_link, m_stray.AfterReply(), result))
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
    return m_link->FrameStallNs();
}

bool CSerial::CheckReplyCrc(const uint8_t* bytes, uint32_t length) {
    return FrameCrcMatches(bytes, length);
}

void CSerial::PurgeInput() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return;
    std::vector<uint8_t> discarded;
    if (m_link) m_link->Purge(discarded);
    m_stray.AfterReply().clear();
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
