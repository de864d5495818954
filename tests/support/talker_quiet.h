// Another talker on the simulated drive's line (drivesim::Chatter), as the
// drive sent it: a busy machine may hold the talker's thread back, and a
// test of a busy line tells nothing when the talker so left the line a lull.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "drivesim/drive_sim.h"

// The longest the talker kept quiet between two of its writes, those of
// `writes` (the drive's write log) that `talkers` takes for its, by the
// times at which the drive sent them.
inline std::chrono::steady_clock::duration LongestQuiet(
    const std::vector<drivesim::LineWrite>& writes, const std::function<bool(const drivesim::LineWrite&)>& talkers) {
    std::chrono::steady_clock::duration longest{};
    std::optional<std::chrono::steady_clock::time_point> last;
    for (const drivesim::LineWrite& write : writes) {
        if (!talkers(write)) continue;
        if (last) longest = std::max(longest, write.at - *last);
        last = write.at;
    }
    return longest;
}

// The same for a talker whose every write is `said`.
inline std::chrono::steady_clock::duration LongestQuiet(const std::vector<drivesim::LineWrite>& writes,
                                                        const std::vector<uint8_t>& said) {
    return LongestQuiet(writes, [&said](const drivesim::LineWrite& write) { return write.bytes == said; });
}
