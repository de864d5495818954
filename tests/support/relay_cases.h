// Relays on the line for the tests of reads in doubt: the simulated drive's
// faults that repeat a reply, or hold one back, and let it go as the next
// request goes out; each read operation of a program runs against each, over
// a pseudo terminal and over TCP.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"

struct RelayCase {
    const char* name;
    drivesim::Fault fault;  // `skip` is set to the exchange whose reply does harm
    uint32_t quietFloorMs = 0;
    bool heldOverACommand = false;  // the faulted read times out; the next one meets the held reply
    bool doubtStays = false;        // every reply comes twice: the read ends with the message
};

inline const RelayCase kRelayCases[] = {
    {"RepeatedReply", {.kind = drivesim::FaultKind::RepeatReply}},
    // The drive's real reply trails the taken copy by more than its answer
    // time; the quiet floor of a slow relay covers it.
    {"RealReplyTrailsTheCopy", {.kind = drivesim::FaultKind::RepeatReply, .delayMs = 30}, 400},
    {"HeldReplyLetGoAtTheNextCommand", {.kind = drivesim::FaultKind::HoldUntilNext}, 0, true},
    {"EveryReplyRepeated", {.kind = drivesim::FaultKind::RepeatReply, .times = -1}, 0, false, true},
};

// One read operation (an enum of the test's, 0 to N - 1) on one line against one relay.
template <class Operation>
struct RelayParam {
    Operation operation;
    bool pty;
    RelayCase relay;
};

// Every operation over both lines against every relay.
template <class Operation>
std::vector<RelayParam<Operation>> RelayParams(std::initializer_list<Operation> operations) {
    std::vector<RelayParam<Operation>> params;
    for (Operation operation : operations) {
        for (bool pty : {true, false}) {
            for (const RelayCase& relay : kRelayCases) params.push_back({operation, pty, relay});
        }
    }
    return params;
}

// "<operation><Pty|Tcp><relay>", the operation named by `names`.
template <class Operation>
struct RelayParamName {
    std::vector<std::string> names;
    std::string operator()(const ::testing::TestParamInfo<RelayParam<Operation>>& info) const {
        return names[static_cast<size_t>(info.param.operation)] + (info.param.pty ? "Pty" : "Tcp") +
               info.param.relay.name;
    }
};
