/*
 * Decides, one reply at a time, whether an injected fault applies: the front entry of a
 * mutex-guarded deque first uses up its skip count, then its times count, and leaves when that
 * reaches zero.
 */
#include "fault_queue.h"

namespace drivesim::detail {

void FaultQueue::Add(const Fault& fault) {
    if (fault.times == 0) {
        return;  // affects no reply
    }
    std::lock_guard lock(m_mutex);
    m_pending.push_back(fault);
}

void FaultQueue::Clear() {
    std::lock_guard lock(m_mutex);
    m_pending.clear();
}

Fault FaultQueue::TakeForReply(std::span<const uint8_t> request) {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty()) {
        return {};
    }
    Fault& front = m_pending.front();
    if (front.when && !front.when(std::vector<uint8_t>(request.begin(), request.end()))) {
        return {};
    }
    if (front.skip > 0) {
        --front.skip;
        return {};
    }
    // Copied before the count drops, because pop_front destroys the element behind the reference.
    // With skip 1 and times 2, the first matching request is answered normally, the next two get
    // the fault, and the third call removes the entry.
    const Fault taken = front;
    // A negative count means "every reply from now on".
    if (front.times > 0 && --front.times == 0) {
        m_pending.pop_front();
    }
    return taken;
}

bool FaultQueue::NextReplyWithheld() const {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty() || m_pending.front().skip > 0 || m_pending.front().when) {
        return false;
    }
    switch (m_pending.front().kind) {
        case FaultKind::Silence:
        case FaultKind::ShortReply:
        case FaultKind::WrongStation:
        case FaultKind::Delay:
        case FaultKind::Trickle:
        case FaultKind::HoldReply:
        case FaultKind::HoldUntilNext:
            return true;
        default:
            return false;
    }
}

}  // namespace drivesim::detail
