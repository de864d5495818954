// How long the R640 program's window thread keeps a user waiting during its
// Read and Write, run as a user runs them in the real program (its main
// window with a new project in its list, the commands from the menu, the
// station chosen and the message closed as they come), against the simulated
// drive on 127.0.0.1 that answers each request 300 ms late (a slow line) or
// not at all (each request times out). Another thread asks the main window a
// cheap question every 10 ms (support/gui/window_probe.h); the figure of an
// iteration is the longest wait for an answer from before the command until
// after it. A command that did not reach the drive, or ended with another
// message than it should, fails the benchmark.
#include <benchmark/benchmark.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// As the program's link settings give it.
constexpr int kReplyTimeoutMs = 1000;
constexpr int kLateMs = 300;

struct CommandCase {
    const char* name;
    int command;
    bool silent;
    // The message the command ends with, where it is one.
    const char* message;
};

const CommandCase kCases[] = {
    {"ReadReplies300msLate", cmd::Read, false, "Read sucessful !"},
    {"ReadSilent", cmd::Read, true, nullptr},
    {"WriteReplies300msLate", cmd::Write, false, "Write successful!"},
    {"WriteSilent", cmd::Write, true, nullptr},
};

// A message, box or error dialog, taken note of and closed at once.
ScriptedDialogs::Answer NoteMessage(std::vector<std::string>& said) {
    return [&said](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            said.push_back(Std(box->GetMessage()));
        else if (auto* error = dynamic_cast<CErrorDlg*>(dialog))
            said.push_back(Std(error->m_strText));
        else if (auto* message = dynamic_cast<CMessageDlg*>(dialog))
            said.push_back(Std(message->m_strText));
        else
            said.push_back("?" + Std(dialog->GetTitle()));
        return static_cast<int>(wxID_OK);
    };
}

// The program with a new project, its drive answering as station 1. It runs
// once in a process: one for all cases, ended after the last.
struct LinkedProgram {
    drivesim::DriveSim sim{drivesim::R640Options(1, {1})};
    R640Session s;
};

std::unique_ptr<LinkedProgram>& Program() {
    static std::unique_ptr<LinkedProgram> program;
    return program;
}

void BM_R640CommandWindowWait(benchmark::State& state) {
    const CommandCase& test = kCases[state.range(0)];
    state.SetLabel(test.name);
    std::unique_ptr<LinkedProgram>& running = Program();
    if (!running) {
        running = std::make_unique<LinkedProgram>();
        // Values that pass the Write's checks: 00-05 and 00-06 differ, 02-00
        // lies below 02-01, 10-00 and 10-01 differ.
        for (const auto& [reg, value] : {std::pair<uint16_t, uint16_t>{0x0005, 0},
                                         {0x0006, 1},
                                         {0x0200, 0},
                                         {0x0201, 600},
                                         {0x0A00, 0},
                                         {0x0A01, 1}})
            running->sim.SetRegister(reg, value);
        if (!running->s.Start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        running->s.Command(cmd::FileNew);
        CTransportHolder& transport = running->s.Frame().Transport();
        transport.m_remoteAddress = Loopback(running->sim.StartTcp());
        transport.SetReplyTimeout(kReplyTimeoutMs);
    }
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
    WaitClock::duration longest{};
    int runs = 0;
    std::vector<std::string> said;
    for (auto _ : state) {
        sim.ClearLog();
        sim.InjectFault(test.silent
                            ? drivesim::Fault{.kind = drivesim::FaultKind::Silence, .times = -1}
                            : drivesim::Fault{.kind = drivesim::FaultKind::Delay, .delayMs = kLateMs, .times = -1});
        said.clear();
        s.dialogs.Expect(ActAndPress(nullptr, wxID_OK));
        s.dialogs.Expect(NoteMessage(said));
        const CommandWait waited = WaitsDuring(
            &s.Frame(), [&s](const std::function<bool()>& done) { return s.PumpUntil(done); },
            [&] { s.CommandFromLoop(test.command); });
        sim.ClearFaults();
        // The drive was asked, and the command ended with one message (the
        // right one where it is known).
        if (s.dialogs.Pending() != 0 || sim.RequestLog().empty() || said.size() != 1 ||
            (test.message && said.front() != test.message)) {
            state.SkipWithError(
                ("the command did not run as it should: " + (said.empty() ? std::string("no message") : said.front()))
                    .c_str());
            break;
        }
        if (waited.answers == 0) {
            state.SkipWithError("the window was not asked while the command ran");
            break;
        }
        ++runs;
        longest = std::max(longest, waited.longest);
        state.SetIterationTime(std::chrono::duration<double>(waited.longest).count());
    }
    state.counters["runs"] = runs;
    state.counters["longest_wait_ms"] = Milliseconds(longest);
    state.counters["requests"] = static_cast<double>(sim.RequestLog().size());
    if (state.range(0) + 1 == static_cast<int64_t>(std::size(kCases))) running.reset();
}
BENCHMARK(BM_R640CommandWindowWait)
    ->ArgName("case")
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
