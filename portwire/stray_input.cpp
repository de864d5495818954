#include "portwire/stray_input.h"

#include "portwire/framing.h"
#include "portwire/link_backend.h"

// Counts the whole frames among bytes found where the line should have been
// silent. A frame still arriving is waited for until it is whole or the line
// stalls in it; bytes that make no frame are dropped without a count. A line
// that keeps a frame arriving for the whole reply time-out never fell quiet:
// LineBusy, and the request is not sent. Ok once every byte is judged;
// ReadFailed when the link failed.
ExchangeReason StrayInput::JudgeStrayInput(LinkBackend& link, std::vector<uint8_t> bytes, int64_t stallNs,
                                           uint32_t timeoutMs, FollowedWrite* write, FollowedWrite* past) {
    const int64_t giveUpNs = MonotonicNs() + int64_t{timeoutMs} * 1'000'000;
    for (;;) {
        const size_t judged = JudgeFrames(bytes.data(), bytes.size(), false, write, past);
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(judged));
        if (bytes.empty()) return ExchangeReason::Ok;
        const int64_t stallAt = link.LastReadNs() + stallNs;
        if (stallAt > giveUpNs) return ExchangeReason::LineBusy;
        const auto outcome = link.ReadSome(bytes, kMaxFrame, stallAt);
        if (outcome == LinkBackend::ReadOutcome::TimedOut) {
            JudgeFrames(bytes.data(), bytes.size(), true, write, past);
            return ExchangeReason::Ok;
        }
        if (outcome != LinkBackend::ReadOutcome::Data) return ExchangeReason::ReadFailed;
    }
}

// Counts the whole frames nobody asked for among bytes where the line should
// be silent; a frame that answers a followed write in doubt is that write's.
// Noise there is dropped uncounted: no reply was awaited. Returns how many bytes from the start are judged (see ScanLine).
size_t StrayInput::JudgeFrames(const uint8_t* bytes, size_t length, bool lineQuiet, FollowedWrite* write,
                               FollowedWrite* past) {
    FollowedWrite* looking = write && write->Looking() ? write : past && past->Looking() ? past : nullptr;
    const LineScan scan = ScanLine(bytes, length, lineQuiet, looking ? looking->image : nullptr);
    Note(scan.wholeFrames);
    if (scan.answerLength > 0 && !looking->TakeAnswer(bytes + scan.answerAt, scan.answerLength)) Note();
    return scan.judged;
}

// Bytes that came with a taken reply: whole frames are counted now, noise is
// dropped, and a frame still arriving is kept to be judged before the next
// request.
void StrayInput::KeepAfterReply(const uint8_t* bytes, size_t length, FollowedWrite* write,
                                FollowedWrite* past) {
    if (length == 0) {
        m_afterReply.clear();
        return;
    }
    const size_t judged = JudgeFrames(bytes, length, false, write, past);
    m_afterReply.assign(bytes + judged, bytes + length);
}
