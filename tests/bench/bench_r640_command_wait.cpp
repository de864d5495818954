// How long the R640 program's window thread keeps a user waiting during its
// Read and Write, run as a user runs them in the real program (its main
// window with a new project in its list, the commands from the menu, the
// station chosen and the message closed as they come), against the simulated
// drive on 127.0.0.1 that answers each request 300 ms late (a slow line; 10
// ms in the smoke run) or not at all (each request times out). Another thread
// asks the main window a cheap question every 10 ms
// (support/gui/window_probe.h); the figure of an iteration is the longest wait
// for an answer from before the command until after it. A command that did
// not reach the drive, or ended with another message than it should, fails
// the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "command_wait_bench.h"
#include "drivesim/drive_sim.h"
#include "r640/document/r640_doc.h"
#include "r640/shell/command_table.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "r640_session.h"
#include "shared/link/transport_holder.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/window_probe.h"
#include "support/loopback.h"

using namespace r640;

namespace {

// The command of a case is the menu command's id.
using CommandCase = CommandWaitCase<int>;

const CommandCase kCases[] = {
    {"ReadReplies300msLate", cmd::Read, false, "Read sucessful !"},
    {"ReadSilent", cmd::Read, true, nullptr},
    {"WriteReplies300msLate", cmd::Write, false, "Write successful!"},
    {"WriteSilent", cmd::Write, true, nullptr},
};

// The program with a new project, its drive answering as station 1. It runs
// once in a process: one for all cases, ended after the last.
struct LinkedProgram {
    drivesim::DriveSim sim{drivesim::R640Options(1, {1})};
    R640Session s;
};

void BM_R640CommandWindowWait(benchmark::State& state) {
    const CommandCase& test = CaseOf(state, kCases);
    ProgramOfCases<LinkedProgram> cases(state, std::size(kCases));
    LinkedProgram* running = cases.Get([](LinkedProgram& program) {
        // Values that pass the Write's checks: 00-05 and 00-06 differ, 02-00
        // lies below 02-01, 10-00 and 10-01 differ.
        for (const auto& [reg, value] : {std::pair<uint16_t, uint16_t>{0x0005, 0},
                                         {0x0006, 1},
                                         {0x0200, 0},
                                         {0x0201, 600},
                                         {0x0A00, 0},
                                         {0x0A01, 1}})
            program.sim.SetRegister(reg, value);
        if (!program.s.Start()) return false;
        program.s.Command(cmd::FileNew);
        CTransportHolder& transport = program.s.Frame().Transport();
        transport.m_remoteAddress = Loopback(program.sim.StartTcp());
        transport.SetReplyTimeout(kReplyTimeoutMs);
        return true;
    });
    if (!running) return;
    drivesim::DriveSim& sim = running->sim;
    R640Session& s = running->s;
    // Linked to station 1 (a silent drive ends the link).
    sim.ClearFaults();
    CTransportHolder& transport = s.Frame().Transport();
    if (!transport.IsOpen() && !transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) {
        state.SkipWithError("the drive was not linked");
        return;
    }
    s.Frame().Fields().m_stations = {1};
    s.Frame().Fields().m_bLinked = 1;
    // The same values in the project, for a Write.
    std::vector<ParamGroup>& groups = s.Frame().Document()->Groups();
    for (const auto& [group, entry, value] :
         {std::tuple{0, 4, "0"}, {0, 5, "1"}, {2, 0, "0.0"}, {2, 1, "60.0"}, {10, 0, "0"}, {10, 1, "1"}})
        groups[static_cast<size_t>(group)].m_entries[static_cast<size_t>(entry)].m_strSet = value;
    s.Pump(10);
    CommandWaitFigures figures;
    std::vector<std::string> said;
    for (auto _ : state) {
        sim.ClearLog();
        MakeDriveSlow(sim, test.silent);
        said.clear();
        s.dialogs.Expect(ActAndPress(nullptr, wxID_OK));
        s.dialogs.Expect(NoteMessage(said));
        const CommandWait waited = WaitsDuringCommand(s, [&] { s.CommandFromLoop(test.command); });
        sim.ClearFaults();
        // Every dialog the command showed was answered.
        if (!figures.Take(state, sim, s.dialogs.Pending() == 0, said, test.message, waited)) break;
    }
    figures.Report(state, sim);
}
BENCHMARK(BM_R640CommandWindowWait)
    ->Apply([](benchmark::internal::Benchmark* bench) { CommandWaitCases(bench, std::size(kCases)); });

}  // namespace
