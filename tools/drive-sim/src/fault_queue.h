// Faults waiting to be applied, in the order they were injected.
#pragma once

#include <deque>
#include <mutex>
#include <span>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

class FaultQueue {
public:
    void Add(const Fault& fault);
    void Clear();
    // The fault for the reply to `request` (kind None: answer normally). The
    // front fault first lets its `skip` replies pass, then affects `times`
    // replies; after that the next injected fault takes its place. A request
    // that the front fault's `when` does not pick is answered normally and
    // not counted.
    Fault TakeForReply(std::span<const uint8_t> request);
    // Whether a fault withholds the next reply or cuts it short (silence, a
    // short, late, trickled or held reply, another station's): the master
    // then waits out its time-out. A fault that picks its requests is not
    // known to withhold the next one.
    bool NextReplyWithheld() const;

private:
    mutable std::mutex m_mutex;
    std::deque<Fault> m_pending;
};

}  // namespace drivesim::detail
