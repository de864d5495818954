// Faults waiting to be applied, in the order they were injected.
#pragma once

#include <deque>
#include <mutex>

#include "drivesim/drive_sim.h"

namespace drivesim::detail {

class FaultQueue {
public:
    void Add(const Fault& fault);
    void Clear();
    // The fault for the next reply (kind None: answer normally). The front
    // fault first lets its `skip` replies pass, then affects `times` replies;
    // after that the next injected fault takes its place.
    Fault TakeForReply();
    // Whether a fault withholds the next reply or cuts it short (silence, a
    // short, late, trickled or held reply, another station's): the master
    // then waits out its time-out.
    bool NextReplyWithheld() const;

private:
    mutable std::mutex m_mutex;
    std::deque<Fault> m_pending;
};

}  // namespace drivesim::detail
