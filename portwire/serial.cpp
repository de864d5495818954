#include "portwire/serial.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "portwire/framing.h"
#include "portwire/link_backend.h"

namespace {

constexpr size_t kMaxFrame = 256;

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
}

CSerial::~CSerial() = default;

int CSerial::InitComm(const char* portName, uint32_t baud, uint8_t dataBits, uint8_t parity, float stopBits,
                      uint32_t /*inQueue*/, uint32_t /*outQueue*/) {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered()) return 0;
    CloseLocked();
    const std::string name = portName ? portName : "";
    std::string error;
    LinkBackend* link = nullptr;
    if (name == "TCPIP") {
        link = OpenTcpLink(m_remoteAddress, m_connectTimeoutMs, &error);
    } else if (name.empty()) {
        error = "no port was chosen";
    } else {
        link = OpenSerialLink(name, baud, dataBits, parity, stopBits, m_lineTiming, &error);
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
    std::lock_guard lock(m_mutex);
    result.exceptionCode = 0;
    result.systemError = 0;
    // Asked from inside another exchange's wait on the same thread.
    if (m_mutex.Reentered()) {
        result = Result(ErrTypeComm, ExchangeReason::LineBusy);
        return result.errType;
    }
    result.errType = Exchange(request, requestLength, reply, expectedLength, result);
    NoteEnding(result.reason);
    return result.errType;
}

// One exchange, under the lock: let the line settle and keep the frame gap,
// purge, send, then collect bytes until they form the reply that belongs to
// the request, or the time runs out. Frames of another station or function (a
// late reply to an earlier request, another master's traffic) are dropped and
// listening goes on.
int CSerial::Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                      ExchangeResult& result) {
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
    const int64_t timeoutNs = int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    const int64_t start = MonotonicNs();
    size_t waiting = 0;
    const bool purged = m_link->Purge(waiting);
    // Bytes on a line that should have been silent: a repeated reply, or the
    // real reply to a request whose answer was taken from another frame.
    if (waiting > 0) NoteUnrequested();
    if (!purged ||
        !m_link->SendAll(request, requestLength, start + timeoutNs + m_link->WireTimeNs(requestLength))) {
        result = LinkFailure(m_link->Broken() ? ExchangeReason::LinkClosed : ExchangeReason::WriteFailed);
        return result.errType;
    }
    m_requestEndNs = m_link->LastByteNs();
    const int64_t deadline = MonotonicNs() + timeoutNs + m_link->WireTimeNs(requestLength + expectedLength);
    std::vector<uint8_t> received;
    received.reserve(kMaxFrame);
    int64_t firstByteNs = 0;
    ExchangeReason skipped = ExchangeReason::Ok;  // why the last dropped frame was not the reply
    for (;;) {
        const ReplyProgress progress =
            CheckReplyProgress(request, requestLength, received.data(), received.size(), expectedLength);
        switch (progress.kind) {
            case ReplyProgress::Foreign:
                // A whole frame (its own CRC holds) is a reply nobody asked
                // for; bytes that make no frame are noise.
                if (progress.wholeFrame) NoteUnrequested();
                received.erase(received.begin(),
                               received.begin() + static_cast<std::ptrdiff_t>(progress.length));
                skipped = progress.reason;
                continue;
            case ReplyProgress::Invalid:
                result = Result(progress.reason == ExchangeReason::CrcError ? ErrTypeCrc : ErrTypeComm,
                                progress.reason);
                return result.errType;
            case ReplyProgress::Complete:
                m_link->NoteReplyComplete();
                if (received.size() > progress.length) NoteUnrequested();
                NoteAnswerTime(m_requestEndNs, firstByteNs);
                return Finish(received.data(), progress.length, reply, result);
            case ReplyProgress::NeedMore:
                break;
        }
        const size_t room = received.size() < kMaxFrame ? kMaxFrame - received.size() : 1;
        const auto outcome = m_link->ReadSome(received, room, deadline);
        if (firstByteNs == 0 && outcome == LinkBackend::ReadOutcome::Data) firstByteNs = m_link->LastReadNs();
        if (outcome == LinkBackend::ReadOutcome::TimedOut) {
            if (!received.empty()) {
                std::memcpy(reply, received.data(), std::min<size_t>(received.size(), expectedLength));
            }
            result = TimedOutResult(!received.empty(), skipped);
            return result.errType;
        }
        if (outcome != LinkBackend::ReadOutcome::Data) {
            result = LinkFailure(outcome == LinkBackend::ReadOutcome::Closed ? ExchangeReason::LinkClosed
                                                                             : ExchangeReason::ReadFailed);
            return result.errType;
        }
    }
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
// drive's late reply to the failed request arrives and is dropped here; taken
// by the next exchange, it would pass every check of a request of the same
// shape. Ok once the line is quiet; LineBusy when it cannot be quiet within
// kSettleLimit quiet times; LinkClosed or ReadFailed when the link failed.
ExchangeReason CSerial::SettleLine() {
    const int64_t settleNs = int64_t{m_settleQuietMs} * 1'000'000;
    if (settleNs > 0) {
        const int64_t giveUpNs = MonotonicNs() + kSettleLimit * settleNs;
        std::vector<uint8_t> discarded;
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

// The longest recent answer time decays by a 32nd a reply: replies taken one
// exchange late come early and must not wear it down within a read. It is
// held to four times the mean answer time, so that one slow answer (a drive
// busy storing a value, a busy machine) does not lengthen the quiet checks.
void CSerial::NoteAnswerTime(int64_t requestEndNs, int64_t firstByteNs) {
    const int64_t answer = std::max<int64_t>(0, firstByteNs - requestEndNs);
    m_answerMeanNs = m_answerMeanNs == 0 ? answer : m_answerMeanNs + (answer - m_answerMeanNs) / 8;
    m_answerNs = std::min(std::max(answer, m_answerNs - m_answerNs / 32), 4 * m_answerMeanNs);
}

// How long after the last byte seen the line must stay quiet for a reply
// still due to have begun, as a deadline: capped by the reply time-out after
// the last request.
int64_t CSerial::QuietWindowNs() const {
    const int64_t lastByte = m_link->LastByteNs();
    const int64_t floor = int64_t{m_quietFloorMs.load()} * 1'000'000;
    int64_t until =
        std::max({lastByte + m_link->FrameGapNs(), m_requestEndNs + 2 * m_answerNs, lastByte + floor});
    const int64_t limit = m_requestEndNs + int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    return std::min(until, std::max(limit, lastByte + m_link->FrameGapNs()));
}

bool CSerial::CheckLineQuiet() {
    std::lock_guard lock(m_mutex);
    if (m_mutex.Reentered() || !m_link || m_link->Broken() || m_settlePending) return true;
    std::vector<uint8_t> seen;
    auto outcome = m_link->ReadSome(seen, kMaxFrame, QuietWindowNs());
    if (outcome != LinkBackend::ReadOutcome::Data) return true;
    NoteUnrequested();
    // Read on until the line is quiet again, so the next request starts on a
    // clean line; a line that never falls quiet is left to the settle.
    const int64_t giveUp = MonotonicNs() + int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    while (outcome == LinkBackend::ReadOutcome::Data) {
        const int64_t lastByte = m_link->LastByteNs();
        const int64_t floor = int64_t{m_quietFloorMs.load()} * 1'000'000;
        const int64_t quietUntil =
            std::max({lastByte + m_link->FrameGapNs(), lastByte + 2 * m_answerNs, lastByte + floor});
        if (quietUntil > giveUp) {
            m_settlePending = true;
            m_settleFromNs = MonotonicNs();
            m_settleQuietMs = m_settleMs;
            break;
        }
        seen.clear();
        outcome = m_link->ReadSome(seen, kMaxFrame, quietUntil);
    }
    return false;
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
    m_portName.clear();
    m_settlePending = false;
    m_answerNs = 0;
    m_answerMeanNs = 0;
    m_requestEndNs = 0;
}

uint32_t CSerial::Write(const uint8_t* bytes, uint32_t length, uint32_t* written, void* /*overlapped*/,
                        uint32_t timeoutMs) {
    std::lock_guard lock(m_mutex);
    if (written) *written = 0;
    if (m_mutex.Reentered() || !m_link || m_link->Broken()) return 1;
    ExchangeResult result;
    if (!PrepareToSend(result)) return 1;
    const int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1'000'000 + m_link->WireTimeNs(length);
    if (!m_link->SendAll(bytes, length, deadline)) return 1;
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

bool CSerial::CheckReplyCrc(const uint8_t* bytes, uint32_t length) {
    return FrameCrcMatches(bytes, length);
}

void CSerial::PurgeInput() {
    std::lock_guard lock(m_mutex);
    size_t discarded = 0;
    if (m_link && !m_mutex.Reentered()) m_link->Purge(discarded);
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

std::string CSerial::LastOpenError() const {
    std::lock_guard lock(m_mutex);
    return m_lastOpenError;
}
