// The simulated drive's refusal of a single write: the next write (function
// 0x06) of one register gets the exception reply with the code given; and a
// case of a table of presses whose write the drive refuses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"

inline drivesim::Fault RefusedWriteOf(uint16_t reg, uint8_t code) {
    return {.kind = drivesim::FaultKind::Exception,
            .exceptionCode = code,
            .when = [reg](const std::vector<uint8_t>& request) {
                return request.size() >= 4 && request[1] == 0x06 && (request[2] << 8 | request[3]) == reg;
            }};
}

// A press, the register its write goes to, the drive's exception code and
// the message that tells the refusal.
struct RefusedPress {
    const char* what;
    std::function<std::string()> press;
    uint16_t reg;
    uint8_t code;
    const char* told;
};

// A button clicked while the drive refuses its write: the button's name, the
// register, the drive's exception code and the message that tells the refusal.
struct RefusedClick {
    const char* button;
    uint16_t reg;
    uint8_t code;
    const char* told;
};

// How many reads of `reg` the drive's log holds: polls that went on.
inline std::ptrdiff_t ReadsOf(const drivesim::DriveSim& sim, uint16_t reg) {
    const auto log = sim.RequestLog();
    return std::count_if(log.begin(), log.end(), [reg](const drivesim::LoggedRequest& request) {
        return request.bytes.size() >= 4 && request.bytes[1] == 0x03 &&
               (request.bytes[2] << 8 | request.bytes[3]) == reg;
    });
}

// How many writes (function 0x06) of `reg` the drive's log holds.
inline std::ptrdiff_t WritesOf(const drivesim::DriveSim& sim, uint16_t reg) {
    const auto log = sim.RequestLog();
    return std::count_if(log.begin(), log.end(), [reg](const drivesim::LoggedRequest& request) {
        return request.bytes.size() >= 4 && request.bytes[1] == 0x06 &&
               (request.bytes[2] << 8 | request.bytes[3]) == reg;
    });
}
