// Relays on the line for the tests of reads in doubt: the simulated drive's
// faults that repeat a reply, or hold one back, and let it go as the next
// request goes out, with the drive's true reply trailing the copy by up to
// nearly the reply time-out; and the noise a line driver leaves behind a
// reply. Each read operation of a program runs against each, over a pseudo
// terminal and over TCP, with the programs' own link settings.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"

// Where in a read a relay strikes: at the first or the last exchange where
// taking a copy does harm (a reply of the same shape with other values
// follows: the copy lands on it), or at the read's first, middle or last
// exchange.
enum class RelayAt { Harm, LastHarm, First, Middle, Last };

struct RelayCase {
    const char* name;
    drivesim::Fault fault;  // `skip` is set to the exchange the relay strikes at
    bool heldOverACommand = false;  // the faulted read times out; the next one meets the held reply
    bool doubtStays = false;        // every reply comes twice: the read ends with the message
};

inline const RelayCase kRelayCases[] = {
    {"RepeatedReply", {.kind = drivesim::FaultKind::RepeatReply}},
    // The drive's true reply trails the copy, by up to nearly the time-out
    // (a radio modem or serial server that retries).
    {"TrueReplyTrails5ms", {.kind = drivesim::FaultKind::RepeatReply, .delayMs = 5}},
    {"TrueReplyTrails30ms", {.kind = drivesim::FaultKind::RepeatReply, .delayMs = 30}},
    {"TrueReplyTrails200ms", {.kind = drivesim::FaultKind::RepeatReply, .delayMs = 200}},
    {"TrueReplyTrails900ms", {.kind = drivesim::FaultKind::RepeatReply, .delayMs = 900}},
    {"HeldReplyLetGoAtTheNextCommand", {.kind = drivesim::FaultKind::HoldUntilNext}, true},
    {"EveryReplyRepeated", {.kind = drivesim::FaultKind::RepeatReply, .times = -1}, false, true},
};

// One read operation (an enum of the test's, 0 to N - 1) on one line against
// one relay striking at one place.
template <class Operation>
struct RelayParam {
    Operation operation;
    bool pty;
    RelayCase relay;
    RelayAt at = RelayAt::Harm;
};

// Every operation over both lines against every relay, where it does harm;
// the relays that strike once also where they do harm last, and at the
// first, middle and last exchange.
template <class Operation>
std::vector<RelayParam<Operation>> RelayParams(std::initializer_list<Operation> operations) {
    std::vector<RelayParam<Operation>> params;
    for (Operation operation : operations) {
        for (bool pty : {true, false}) {
            for (const RelayCase& relay : kRelayCases) {
                params.push_back({operation, pty, relay, RelayAt::Harm});
                if (relay.doubtStays) continue;
                params.push_back({operation, pty, relay, RelayAt::LastHarm});
                for (RelayAt at : {RelayAt::First, RelayAt::Middle, RelayAt::Last})
                    params.push_back({operation, pty, relay, at});
            }
        }
    }
    return params;
}

// The exchange a relay strikes at (the fault's `skip`) in a read of
// `exchanges` requests (the read watch's closing request not counted): where
// it does harm first or last (`harm`, `lastHarm`), else the exchange whose
// reply a relay holds, or whose copy lands on the read's first, middle or
// last exchange.
inline int RelayExchange(const RelayCase& relay, RelayAt at, int harm, int lastHarm, int exchanges) {
    const int landing = relay.heldOverACommand ? 0 : 1;
    switch (at) {
        case RelayAt::Harm:
            return harm;
        case RelayAt::LastHarm:
            return lastHarm;
        case RelayAt::First:
            return 0;
        case RelayAt::Middle:
            return exchanges / 2;
        case RelayAt::Last:
            return exchanges - 1 - landing;
    }
    return harm;
}

// "<operation><Pty|Tcp><relay>[At<place>]", the operation named by `names`.
template <class Operation>
struct RelayParamName {
    std::vector<std::string> names;
    std::string operator()(const ::testing::TestParamInfo<RelayParam<Operation>>& info) const {
        static const char* const kAt[] = {"", "AtLastHarm", "AtFirst", "AtMiddle", "AtLast"};
        return names[static_cast<size_t>(info.param.operation)] + (info.param.pty ? "Pty" : "Tcp") +
               info.param.relay.name + kAt[static_cast<int>(info.param.at)];
    }
};

// Noise a line driver leaves behind each reply as it turns off: bytes that
// form no frame, with the reply or a millisecond after it.
struct NoiseCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int delayMs;
};

inline const NoiseCase kNoiseCases[] = {
    {"ZeroWithTheReply", {0x00}, 0},
    {"ZeroAfterTheReply", {0x00}, 1},
    {"OnesWithTheReply", {0xFF}, 0},
    {"OnesAfterTheReply", {0xFF}, 1},
    {"ThreeBytesWithTheReply", {0x00, 0xFF, 0x00}, 0},
    {"ThreeBytesAfterTheReply", {0xFF, 0xFF, 0x00}, 1},
};

// The fault that leaves the noise behind every reply.
inline drivesim::Fault NoiseFault(const NoiseCase& noise) {
    return {.kind = drivesim::FaultKind::TrailingBytes, .delayMs = noise.delayMs, .times = -1,
            .trailingBytes = noise.bytes};
}

// Another talker on the line while a command runs (another device, a faulty
// transceiver): a byte that may begin a frame every 100 ms, or random bytes
// every 20 ms.
struct ChatterCase {
    const char* name;
    drivesim::Chatter chatter;
};

inline const ChatterCase kChatterCases[] = {
    {"OnesEvery100ms", {.bytes = {0x01}, .every = std::chrono::milliseconds(100)}},
    {"RandomEvery20ms", {.randomBytes = 1, .every = std::chrono::milliseconds(20)}},
};

// Runs `command` while the drive's line carries `chatter`. False when it did
// not end while the talker talked (it ends once the talker has stopped).
template <class Command>
bool EndsWhileTalking(drivesim::DriveSim& sim, const drivesim::Chatter& chatter, Command command) {
    sim.StartChatter(chatter);
    auto running = std::async(std::launch::async, command);
    const bool ended = running.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    sim.StopChatter();
    running.wait();
    return ended;
}

// One operation over one line against one case of what the line carries
// (noise, another talker): every operation over both lines against every
// case, named "<operation><Pty|Tcp><case>".
template <class Operation, class Case>
struct LineParam {
    Operation operation;
    bool pty;
    Case line;
};

template <class Operation, class Case, size_t N>
std::vector<LineParam<Operation, Case>> LineParams(std::initializer_list<Operation> operations,
                                                   const Case (&cases)[N]) {
    std::vector<LineParam<Operation, Case>> params;
    for (Operation operation : operations) {
        for (bool pty : {true, false}) {
            for (const Case& line : cases) params.push_back({operation, pty, line});
        }
    }
    return params;
}

template <class Operation, class Case>
struct LineParamName {
    std::vector<std::string> names;
    std::string operator()(const ::testing::TestParamInfo<LineParam<Operation, Case>>& info) const {
        return names[static_cast<size_t>(info.param.operation)] + (info.param.pty ? "Pty" : "Tcp") +
               info.param.line.name;
    }
};

template <class Operation>
using NoiseParam = LineParam<Operation, NoiseCase>;
template <class Operation>
using NoiseParamName = LineParamName<Operation, NoiseCase>;
template <class Operation>
std::vector<NoiseParam<Operation>> NoiseParams(std::initializer_list<Operation> operations) {
    return LineParams(operations, kNoiseCases);
}
