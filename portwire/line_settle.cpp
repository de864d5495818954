#include "portwire/line_settle.h"

#include <algorithm>

#include "portwire/link_backend.h"

namespace {

constexpr size_t kMaxFrame = 256;

// Whether an exchange that ended so ran out its time.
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

bool LineSettle::PrepareToSend(LinkBackend& link, std::vector<uint8_t>& afterReply, ExchangeResult& result) {
    if (m_settlePending) {
        const ExchangeReason settled = SettleLine(link, afterReply);
        if (settled == ExchangeReason::LineBusy) {
            result = {ErrTypeComm, settled, 0, 0};
            return false;
        }
        if (settled != ExchangeReason::Ok) {
            result = {ErrTypeComm, settled, 0, link.LastError()};
            return false;
        }
    }
    link.WaitForFrameGap();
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
ExchangeReason LineSettle::SettleLine(LinkBackend& link, std::vector<uint8_t>& afterReply) {
    const int64_t settleNs = int64_t{m_settleQuietMs} * 1'000'000;
    const int64_t endedNs = m_settleFromNs;
    afterReply.clear();
    if (settleNs > 0) {
        std::vector<uint8_t> discarded;
        if (!link.Purge(discarded)) return ExchangeReason::LinkClosed;
        const int64_t giveUpNs =
            std::max(MonotonicNs(), m_settleFromNs + settleNs) + link.FrameStallNs() + settleNs;
        for (;;) {
            const int64_t quietUntil = std::max(m_settleFromNs, link.LastByteNs()) + settleNs;
            if (quietUntil > giveUpNs) return ExchangeReason::LineBusy;
            discarded.clear();
            const auto outcome = link.ReadSome(discarded, kMaxFrame, quietUntil);
            if (outcome == LinkBackend::ReadOutcome::TimedOut) break;
            if (outcome == LinkBackend::ReadOutcome::Closed) return ExchangeReason::LinkClosed;
            if (outcome == LinkBackend::ReadOutcome::Failed) return ExchangeReason::ReadFailed;
        }
    }
    m_settlePending = false;
    // Input on a line that never fell quiet tells nothing of an answer: only
    // a settle that went through tells one.
    m_lateAnswer = m_lateAnswer || (settleNs > 0 && link.LastByteNs() > endedNs);
    return ExchangeReason::Ok;
}

// Only an exchange that ended on a whole reply leaves the line clean. One that
// sent nothing changes nothing. After a time-out the reply may still be on its
// way: the line must then stay quiet for the reply time-out once more (the
// settle time at least), so that a reply up to twice the time-out late is
// dropped; a drive that has gone away costs that much more per exchange.
void LineSettle::NoteEnding(ExchangeReason reason) {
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
