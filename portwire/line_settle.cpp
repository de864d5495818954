#include "portwire/line_settle.h"

#include <algorithm>

#include "portwire/framing.h"
#include "portwire/link_backend.h"

// The settle PrepareToSend asks for; false, with the result set, when the
// line did not settle.
bool LineSettle::SettleBeforeSend(LinkBackend& link, std::vector<uint8_t>& afterReply, ExchangeResult& result) {
    const ExchangeReason settled = SettleLine(link, afterReply);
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
// Then the request goes out as every request does (CSerial::ReadyToSend):
// what waits on the line is judged, a frame still arriving is waited for,
// and bytes that make no frame hold nothing back, so a line that another
// device keeps busy takes a request after a failure as it takes any other.
ExchangeReason LineSettle::SettleLine(LinkBackend& link, std::vector<uint8_t>& afterReply) {
    const int64_t settleNs = int64_t{m_settleQuietMs} * 1'000'000;
    const int64_t endedNs = m_settleFromNs;
    afterReply.clear();
    bool frameCame = false;
    if (settleNs > 0) {
        const ExchangeReason waited = DropUntil(link, m_settleFromNs + settleNs, frameCame);
        if (waited != ExchangeReason::Ok) return waited;
    }
    m_settlePending = false;
    // Only a whole frame after the unclean exchange ended is an answer to
    // it: bytes that make no frame (another device on the line) are none.
    m_lateAnswer = m_lateAnswer || (frameCame && link.LastByteNs() > endedNs);
    return ExchangeReason::Ok;
}

// Drops input until `lateUntilNs`; `frameCame`: a whole frame of good CRC
// was among it. LinkClosed or ReadFailed when the link failed. What was
// waiting is taken first: it came before the wait began, however late it is
// read.
ExchangeReason LineSettle::DropUntil(LinkBackend& link, int64_t lateUntilNs, bool& frameCame) {
    std::vector<uint8_t> dropped;
    if (!link.Purge(dropped)) return ExchangeReason::LinkClosed;
    for (;;) {
        // What is kept to be scanned stays within two frames: a frame is
        // found while it is whole, scanned before more is read.
        frameCame = frameCame || ScanLine(dropped.data(), dropped.size(), true).wholeFrames > 0;
        if (dropped.size() > kMaxFrame) dropped.erase(dropped.begin(), dropped.end() - kMaxFrame);
        const auto outcome = link.ReadSome(dropped, kMaxFrame, lateUntilNs);
        if (outcome == LinkBackend::ReadOutcome::TimedOut) break;
        if (outcome == LinkBackend::ReadOutcome::Closed) return ExchangeReason::LinkClosed;
        if (outcome == LinkBackend::ReadOutcome::Failed) return ExchangeReason::ReadFailed;
    }
    frameCame = frameCame || ScanLine(dropped.data(), dropped.size(), true).wholeFrames > 0;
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
