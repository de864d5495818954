// The simulated drive's refusal of a single write: the next write (function
// 0x06) of one register gets the exception reply with the code given; and a
// case of a table of presses whose write the drive refuses.
#pragma once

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
