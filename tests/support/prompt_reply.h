// Lets a link time the drive's reply as prompt before a test counts the
// frames a write of one register costs.
//
// Such a write whose frame came far sooner than the fastest reply the link
// has timed from the drive may be the request heard back, and the link reads
// it back (LineEvidence::SoonerThanTheDrive). On a busy machine the only
// replies timed so far may all have been slowed by the load, and the test
// would see one frame more than the drive's answers cost. A reply timed
// under LineEvidence::kTellableReplyNs turns that judgement off for the
// rest of the link, as a line too fast to tell an echo from a reply by.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "portwire/line_evidence.h"

// Calls `read` (one request the drive answers; true when it was answered)
// until one whole call took less than the bound beyond `wire`, the least
// time its request and reply take on the wire at the line's speed: the link
// timed that reply within the bound too, as it times a reply beyond what its
// frames take on the wire. Fails the test when none did in 100 tries.
inline testing::AssertionResult TimeAPromptReply(const std::function<bool()>& read,
                                                 std::chrono::nanoseconds wire = {}) {
    using Clock = std::chrono::steady_clock;
    const auto bound = std::chrono::nanoseconds(LineEvidence::kTellableReplyNs);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto start = Clock::now();
        if (read() && Clock::now() - start < wire + bound) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no read was answered within " << bound.count() / 1'000'000
                                       << " ms beyond its wire time in 100 tries";
}
