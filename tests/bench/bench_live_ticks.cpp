// One poll tick of each live window (monitor control, status panel, terminal
// panel, keypad) against the simulated drive, beside the same requests sent
// bare through the session: the difference is what a tick adds to its
// exchanges. Each runs over TCP on 127.0.0.1 (argument 0) and over a pseudo
// terminal (argument 1).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "live_tick_bench.h"
#include "q730/monitor/keypad.h"
#include "q730/monitor/monitor_control.h"
#include "q730/monitor/status_panels.h"
#include "shared/link/transport_holder.h"

using namespace q730;

namespace {

struct Link {
    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    DriveSession session{transport, state};
    SessionRegisterPort port{session};
    bool ok = false;

    explicit Link(bool pty) {
        sim.SetRegister(0x0102, 600);
        sim.SetRegisters(0x000C, {1000, 10});
        ok = OpenSimLink(sim, transport, pty);
        state.connected = true;
    }
    ~Link() { transport.Close(); }
    const std::string& Error() const { return state.lastError; }
};

[[maybe_unused]] const bool kRegistered = RegisterLiveTicks<Link>({
    {"Control",
     [](Link& link) {
         MonitorControlCore core(link.port);
         return core.Poll(1);
     },
     {{0x0102, 1}, {0x2501, 1}}},
    {"StatusPanel",
     [](Link& link) {
         StatusPanelValues values;
         return PollStatusPanel(link.port, 1, values);
     },
     {{0x0102, 1}, {0x2520, 14}}},
    {"TerminalPanel",
     [](Link& link) {
         TerminalPanelValues values;
         return PollTerminalPanel(link.port, 1, values);
     },
     {{0x2522, 8}}},
    {"Keypad",
     [keypad = KeypadState(), seed = std::optional<std::string>()](Link& link) mutable {
         return KeypadTick(link.port, 1, keypad, seed);
     },
     {{0x0102, 1},
      {0x0002, 5},
      {0x2523, 1},
      {0x000C, 2},
      {0x0102, 1},
      {0x2520, 14},
      {0x0C13, 1},
      {0x0C1B, 1},
      {0x0C24, 1},
      {0x0C27, 1}}},
});

}  // namespace
