// What the line has shown of its echo: whether it puts every request back
// on the line ahead of the reply (an RS-485 adapter whose receiver stays on
// while it sends), judged by each exchange's own bytes.
//
// A line may start or stop echoing (a repeater, another master, an adapter
// switched), so the latest evidence decides how an exchange looks for the
// echo, never a frame heard long ago. What has been shown since the link
// opened is kept as well, in one state that only named events change:
//
//   Never        no exchange since the link opened showed an echo
//   FoundClean   one did, but a write's read-back has since found the line
//                clean
//   ShownSince   one did since the link opened and since a read-back last
//                found it clean, and the latest evidence shows no echo now
//   Echoes       the latest exchange that showed it showed an echo
//
// Each state holds everything the ones above it hold: an echo heard now was
// shown since the read-back, which was shown since the link opened.
//
// Where the line echoes, a write of one register (byte for byte its reply)
// takes its first such frame for the echo; where it has shown its echo
// since it was last found clean, for the reply, read back at once; where it
// has echoed since the link opened, the last such write of a command is read
// back before the command ends. A line that never echoed costs nothing more
// than its exchanges.
//
// A frame's timing is evidence of its own: the drive's reply cannot come
// before the drive has heard the whole request and answered it, while a
// request heard back comes as it goes out. So the fastest the drive has
// answered since the link opened is kept (the time from sending the request
// to its whole reply, beyond what both take on the wire at the line's
// speed), and such a write whose frame came in less than half that time is
// taken as one shown its echo: that frame is in doubt, and the write is read
// back at once. A drive that answers within kTellableReplyNs is never so
// judged: on a fast line an echo and a reply come too close together to
// tell apart. Likewise a frame that comes far later than the drive has ever
// answered (kTellableLateNs beyond its fastest answer) comes apart from the
// drive's own pace: a refusal so late after a write taken on its image may
// be another frame ahead of the write's own answer (see WriteJudgement).
#pragma once

#include <cstdint>
#include <limits>

class LineEvidence {
public:
    enum class State : uint8_t { Never, FoundClean, ShownSince, Echoes };

    // An exchange heard its request back: the line echoes now.
    void HeardEcho() { m_state = State::Echoes; }
    // An exchange whose bytes would have held its request heard back did not
    // (a reply it did not come ahead of, silence after a request): the line
    // does not echo now. What it showed before is kept.
    void HeardNoEcho() {
        if (m_state == State::Echoes) m_state = State::ShownSince;
    }
    // A write's read-back went through on a line that does not echo now: a
    // line that echoed once is clean again, and the next write of one
    // register taken for its reply is the reply.
    void ReadBackFoundClean() {
        if (m_state == State::ShownSince) m_state = State::FoundClean;
    }
    // A refusal came behind a write whose exchange took its image for the
    // reply, and the drive does not hold the value: that frame was the
    // write heard back, though no exchange saw it as such.
    void EchoFoundBehind() {
        if (m_state != State::Echoes) m_state = State::ShownSince;
    }
    // The link closed: what the line showed was of that link.
    void Forget() {
        m_state = State::Never;
        m_fastestReplyNs = kNoReply;
        m_soonerThanNs = kNever;
    }

    // The drive's reply (a frame that cannot be a request heard back) was
    // whole `ns` after its request began to go out, beyond their wire time.
    void NoteReplyTime(int64_t ns) {
        if (ns >= m_fastestReplyNs) return;
        m_fastestReplyNs = ns;
        m_soonerThanNs = ns >= kTellableReplyNs ? ns / 2 : kNever;
    }
    // Whether a frame whole `ns` after its request began to go out, beyond
    // the wire time of the request and its reply, came far sooner than this
    // drive has ever answered on this link: a reply cannot, the request heard
    // back can.
    bool SoonerThanTheDrive(int64_t ns) const { return ns < m_soonerThanNs; }
    static constexpr int64_t kTellableReplyNs = 20'000'000;
    // Whether such a frame came more than kTellableLateNs later than the
    // fastest the drive has answered on this link; never before it has.
    bool LaterThanTheDrive(int64_t ns) const {
        return m_fastestReplyNs != kNoReply && ns - m_fastestReplyNs > kTellableLateNs;
    }
    static constexpr int64_t kTellableLateNs = 50'000'000;

    State Now() const { return m_state; }
    bool EchoesNow() const { return m_state == State::Echoes; }
    // Shown since the link opened and since a read-back last found it clean.
    bool ShownSinceFoundClean() const { return m_state >= State::ShownSince; }
    bool EverEchoed() const { return m_state != State::Never; }

private:
    static constexpr int64_t kNoReply = std::numeric_limits<int64_t>::max();
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::min();

    State m_state = State::Never;
    int64_t m_fastestReplyNs = kNoReply;
    // Half the fastest reply where that one can be told from an echo, else
    // below any time: checked on every write of one register, so kept ready.
    int64_t m_soonerThanNs = kNever;
};
