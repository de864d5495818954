#include "portwire/line_settle.h"

#include <algorithm>

#include "portwire/framing.h"
#include "portwire/link_backend.h"

// The settle PrepareToSend asks for; false, with the result set, when the
// line did not settle.
bool LineSettle::SettleBeforeSend(LinkBackend& link, std::vector<uint8_t>& afterReply, ExchangeResult& result) {
    const ExchangeReason settled = SettleLine(link, afterReply);
    if (settled == ExchangeReason::LineBusy) {
        result = {ErrTypeComm, settled, 0, 0};
        return false;
    }
    if (settled != ExchangeReason::Ok) {
        result = {ErrTypeComm, settled, 0, link.LastError()};
        return false;
    }
    return true;
}

// Discards input until the late reply's time is over: the quiet time that
// the unclean exchange asked for, counted from its end. A drive's late reply
// to the failed request arrives within it and is dropped here; taken by the
// next exchange, it would pass every check of a request of the same shape.
// Then the request goes out in the first lull of the line (see WaitForLull).
ExchangeReason LineSettle::SettleLine(LinkBackend& link, std::vector<uint8_t>& afterReply) {
    const int64_t settleNs = int64_t{m_settleQuietMs} * 1'000'000;
    const int64_t endedNs = m_settleFromNs;
    afterReply.clear();
    if (settleNs > 0) {
        const ExchangeReason waited = WaitForLull(link, m_settleFromNs + settleNs);
        if (waited != ExchangeReason::Ok) return waited;
    }
    m_settlePending = false;
    // Input on a line that never fell quiet tells nothing of an answer: only
    // a settle that went through tells one.
    m_lateAnswer = m_lateAnswer || (settleNs > 0 && link.LastByteNs() > endedNs);
    return ExchangeReason::Ok;
}

// Drops input until the first lull of the line from `lateUntilNs` on: no
// byte for as long as a frame may pause on it (the frame stall, RTU's
// silence at least), whatever came before. Bytes that make no frame so keep
// no request back while the line has lulls. A byte after a lull begins a
// stretch of traffic; one that has lasted a whole reply time-out without a
// lull is a line that never falls quiet: LineBusy. Such a stretch goes on
// from one wait to the next while no lull comes between, so that the
// requests after one that failed so fail at once while it lasts.
// LinkClosed or ReadFailed when the link failed. What was waiting is taken
// first: it came before the wait began, however late it is read.
ExchangeReason LineSettle::WaitForLull(LinkBackend& link, int64_t lateUntilNs) {
    const int64_t lullNs = std::max(link.FrameGapNs(), link.FrameStallNs());
    const int64_t busyNs = int64_t{m_replyTimeoutMs.load()} * 1'000'000;
    const int64_t seenBefore = link.LastByteNs();
    std::vector<uint8_t> discarded;
    if (!link.Purge(discarded)) return ExchangeReason::LinkClosed;
    if (discarded.empty() && seenBefore + lullNs <= MonotonicNs()) m_busySinceNs = 0;
    if (!discarded.empty() && m_busySinceNs == 0) m_busySinceNs = link.LastByteNs();
    for (;;) {
        const int64_t lastByte = link.LastByteNs();
        discarded.clear();
        const auto outcome = link.ReadSome(discarded, kMaxFrame, std::max(lateUntilNs, lastByte + lullNs));
        if (outcome == LinkBackend::ReadOutcome::TimedOut) break;
        if (outcome == LinkBackend::ReadOutcome::Closed) return ExchangeReason::LinkClosed;
        if (outcome == LinkBackend::ReadOutcome::Failed) return ExchangeReason::ReadFailed;
        const int64_t readAt = link.LastReadNs();
        if (m_busySinceNs == 0 || readAt - lastByte >= lullNs) m_busySinceNs = readAt;
        if (readAt - m_busySinceNs >= busyNs) return ExchangeReason::LineBusy;
    }
    m_busySinceNs = 0;
    return ExchangeReason::Ok;
}

// A write request that went out leaves no settle, whatever its exchange
// found. One that drew no answer the link could take (a time-out, a reply
// spoilt or cut short, a frame that may be its echo) is read back at once by
// its judgement (WriteJudgement), not after the line settles: that read takes
// the drive's late answer to the write, which comes ahead of the read's own
// reply, for the write's own. A stop that goes ahead of that read stays
// unsettled too: a late answer to the write is a frame of another shape than
// every request of the stop's (a read, or a write of another value), which
// none of them takes for its reply. The judgement notes the write's ending
// where it finds that the drive never answered it (NoteEnding). A write that
// drew its answer left the line clean.
//
// Only an exchange that ended on a whole reply leaves the line clean. One that
// sent nothing changes nothing. After a time-out the reply may still be on its
// way: the line must then stay quiet for the reply time-out once more (the
// settle time at least), so that a reply up to twice the time-out late is
// dropped; a drive that has gone away costs that much more per exchange.
void LineSettle::NoteOtherEnding(ExchangeReason reason) {
    switch (reason) {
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
