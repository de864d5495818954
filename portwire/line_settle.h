// The line's settling before a request.
//
// RTU frames carry no transaction id, so the line itself must be clean before
// a request: after an exchange that did not end on a whole reply (time-out, a
// reply cut short, only foreign frames, CRC error, failed send) the next
// request drops what comes within the late reply's time, the settle time
// from the failure, throwing away a late reply that would otherwise answer
// it. After a time-out the late reply's time is the reply time-out where
// that is longer, so that a reply up to twice the time-out late is dropped.
// The wait counts from the failure, so it costs nothing when the next request
// comes later anyway. After it the request goes out in the first lull of the
// line (no byte for a frame stall, RTU's silence at least), whatever came
// before: stray bytes keep no request back while the line has lulls. Only a
// line that never falls quiet for a lull within a whole reply time-out fails
// the request with ExchangeReason::LineBusy, and nothing is sent; the
// requests after it fail so at once while that traffic goes on. Then every
// request waits for what is left of RTU's silence between frames
// (LinkBackend::WaitForFrameGap).
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "portwire/exchange.h"
#include "portwire/link_backend.h"

class LineSettle {
public:
    static constexpr uint32_t kDefaultSettleMs = 500;

    // `replyTimeoutMs`: the link's reply time-out, which outlives this.
    explicit LineSettle(const std::atomic<uint32_t>& replyTimeoutMs) : m_replyTimeoutMs(replyTimeoutMs) {}

    // The late reply's time after an unclean ending; 0 turns the settling off.
    // Another thread may change it while an exchange runs.
    void SetSettleTime(uint32_t ms) { m_settleMs = ms; }
    uint32_t SettleTime() const { return m_settleMs; }

    // Notes how an exchange ended: only one that ended on a whole reply
    // leaves the line clean, as nearly every exchange does.
    void NoteEnding(ExchangeReason reason) {
        if (reason == ExchangeReason::Ok || reason == ExchangeReason::Exception) [[likely]] {
            m_settlePending = false;
            return;
        }
        NoteOtherEnding(reason);
    }
    // Notes the ending of an exchange that sent a write request, whatever
    // its ending: the next request goes out without a settle (see the .cpp).
    void NoteWriteSent() { m_settlePending = false; }
    // The link closed: a link opened again has nothing to settle.
    void LinkClosed() { m_settlePending = false; }
    // Whether the next request waits for the line to settle first.
    bool Pending() const { return m_settlePending; }
    // Before a request goes out: a settle where the last exchange left the
    // line unclean, then what is left of the frame gap. False, with the
    // result set, when the request must not be sent. `afterReply`: bytes kept
    // from behind the last reply, dropped when the line settles.
    bool PrepareToSend(LinkBackend& link, std::vector<uint8_t>& afterReply, ExchangeResult& result) {
        if (m_settlePending && !SettleBeforeSend(link, afterReply, result)) return false;
        link.WaitForFrameGap();
        return true;
    }
    // Waits until the line has settled, discarding input; see the .cpp.
    ExchangeReason SettleLine(LinkBackend& link, std::vector<uint8_t>& afterReply);
    // Whether a settle since the last call found input after the exchange
    // it settled for had ended: that exchange was answered late.
    bool TakeLateAnswer() { return std::exchange(m_lateAnswer, false); }

private:
    void NoteOtherEnding(ExchangeReason reason);
    bool SettleBeforeSend(LinkBackend& link, std::vector<uint8_t>& afterReply, ExchangeResult& result);
    ExchangeReason WaitForLull(LinkBackend& link, int64_t lateUntilNs);

    const std::atomic<uint32_t>& m_replyTimeoutMs;
    std::atomic<uint32_t> m_settleMs{kDefaultSettleMs};
    // The line must settle before the next request: input is dropped for
    // m_settleQuietMs (the late reply's time), counted from m_settleFromNs.
    bool m_settlePending = false;
    int64_t m_settleFromNs = 0;
    uint32_t m_settleQuietMs = 0;
    // When the stretch of traffic that the last wait saw began, with no lull
    // since; 0 when that wait ended in a lull.
    int64_t m_busySinceNs = 0;
    // A settle that went through found input after the unclean ending.
    bool m_lateAnswer = false;
};
