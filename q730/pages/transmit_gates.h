// The gates of a group transmit: a condition on the drive (firmware, model
// variant, control mode), a test of a gathered value, and the message with
// which a failing test refuses the transmit before anything is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "q730/link/link_strings.h"
#include "q730/link/transfer_types.h"

struct GroupCall;

namespace q730 {

enum class GateTest : uint8_t {
    Equals,           // the value as an integer is a
    Above,            // ... above a
    Below,            // ... below a
    Within,           // ... from a to b
    TenthsBelow,      // the value x 10, truncated, below a
    TenthsOutside,    // ... below a or above b
    TenthsAbove,      // the value x 10, truncated, above a
    HundredthsAbove,  // the value x 100, truncated, above a
    HundredthsBelow,  // the value x 100, truncated, below a
    SameText,         // the same text as parameter otherCode
    Unavailable,      // the codes in the fields code + a to code + b: one the drive does not offer
};

struct TransmitGate {
    Gate when = Always;
    GateTest test = GateTest::Equals;
    int code = 0;
    int a = 0;
    int b = 0;
    int message = kStrValueRetained;
    const char* rangeText = nullptr;
    int otherCode = 0;
};

// The gathered text read with `decimals` decimals, truncated (0 when it is no number).
int64_t Scaled(const std::string& text, int decimals);

// Runs the gates in order; the first that fails shows its message: false.
bool RunGates(GroupCall& call, std::span<const TransmitGate> gates);

// Before a group write that the writer dispatches by control mode: false,
// after a message naming the group and the mode, when the drive's mode has
// nothing the writer would send (a "written" notice would report a write that never was).
bool HasWritePlanForMode(GroupCall& call, const GroupTransfer& transfer);

}  // namespace q730
