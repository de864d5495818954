// One poll tick of each R640 live window (monitor control, status panel,
// terminal panel, keypad) against the simulated R640, beside the same
// requests sent bare through the paced port: the difference is what a tick
// adds to its exchanges. The paced pause is left out of both. Each runs over
// TCP on 127.0.0.1 (argument 0) and over a pseudo terminal (argument 1).
#include <benchmark/benchmark.h>

#include "drivesim/drive_sim.h"
#include "live_tick_bench.h"
#include "r640/monitor/control_core.h"
#include "r640/monitor/keypad_core.h"
#include "r640/monitor/live_port.h"
#include "r640/monitor/status_panels.h"
#include "shared/link/transport_holder.h"

using namespace r640;

namespace {

struct Link {
    drivesim::DriveSim sim{{.series = drivesim::DriveSeries::R640}};
    CTransportHolder transport;
    PacedRegisterPort port{transport};
    bool ok = false;

    explicit Link(bool pty) {
        sim.SetRegisters(0x000C, {6000, 0});
        transport.SetPacedPause(std::chrono::milliseconds(0));
        ok = OpenSimLink(sim, transport, pty);
    }
    ~Link() { transport.Close(); }
    std::string Error() const { return "a tick failed"; }
};

[[maybe_unused]] const bool kRegistered = RegisterLiveTicks<Link>({
    {"Control",
     [](Link& link) {
         MonitorControlCore core(link.port);
         std::string message;
         return core.Poll(1, message);
     },
     {{0x2501, 1}}},
    {"StatusPanel",
     [](Link& link) {
         StatusValues values;
         return PollStatusPanel(link.port, 1, values).Ok(0x03);
     },
     {{0x2520, 8}}},
    {"TerminalPanel",
     [](Link& link) {
         uint16_t terminals = 0;
         return PollTerminalPanel(link.port, 1, terminals).Ok(0x03);
     },
     {{0x2522, 1}}},
    {"Keypad",
     [keypad = KeypadState()](Link& link) mutable { return KeypadTick(link.port, 1, keypad).ok; },
     {{0x2520, 1}, {0x0002, 5}, {0x000C, 2}, {0x2523, 11}}},
});

}  // namespace
