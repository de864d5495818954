// Another talker on the simulated drive's line (drivesim::Chatter), as the
// drive sent it: a busy machine may hold the talker's thread back, and a
// test of a busy line tells nothing when the talker so left the line a lull.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "drivesim/drive_sim.h"

// The longest the talker kept quiet between two of its writes of `said`,
// by the times at which the drive sent them (`writes`: its write log).
inline std::chrono::steady_clock::duration LongestQuiet(const std::vector<drivesim::LineWrite>& writes,
                                                        const std::vector<uint8_t>& said) {
    std::chrono::steady_clock::duration longest{};
    std::optional<std::chrono::steady_clock::time_point> last;
    for (const drivesim::LineWrite& write : writes) {
        if (write.bytes != said) continue;
        if (last) longest = std::max(longest, write.at - *last);
        last = write.at;
    }
    return longest;
}
