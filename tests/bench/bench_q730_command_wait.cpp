// How long the Q730 program's window thread keeps a user waiting during its
// drive commands, run as a user runs them in the real program (its main
// window with a project open in the parameter list, the commands from the
// menu or the group dialog, their dialogs answered as they come): Read all,
// the group dialog's transmit of group 00, Connect and Write all, against the
// simulated drive on 127.0.0.1 that answers each request 300 ms late (a slow
// line; 10 ms in the smoke run) or not at all (each request times out).
// Another thread asks the main window a cheap question every 10 ms
// (support/gui/window_probe.h); the figure of an iteration is the longest wait
// for an answer from before the command until after it. A command that did not
// reach the drive, or ended with another message than it should, fails the
// benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "by_user.h"
#include "command_wait_bench.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/connect_dlg.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/link/transport_holder.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/drive_sim_loader.h"
#include "support/gui/event_loops.h"
#include "support/loopback.h"

using namespace q730;

namespace {

constexpr int kModel = 33;

enum class Command { ReadAll, GroupTransmit, Connect, WriteAll };
using CommandCase = CommandWaitCase<Command>;

const CommandCase kCases[] = {
    {"ReadAllReplies300msLate", Command::ReadAll, false, "The read is complete."},
    {"ReadAllSilent", Command::ReadAll, true, "Communication time-out!"},
    {"GroupTransmitReplies300msLate", Command::GroupTransmit, false, nullptr},
    {"GroupTransmitSilent", Command::GroupTransmit, true, nullptr},
    {"ConnectReplies300msLate", Command::Connect, false, "The drives are connected."},
    {"ConnectSilent", Command::Connect, true, nullptr},
    {"WriteAllReplies300msLate", Command::WriteAll, false, "The write is complete."},
    {"WriteAllSilent", Command::WriteAll, true, nullptr},
};

// The first station of the station choice.
ScriptedDialogs::Answer FirstStation() {
    return ActAndPress(nullptr, wxID_OK);
}

// The program choice with the parameters only.
ScriptedDialogs::Answer ParametersOnly() {
    return ActAndPress(
        [](wxDialog& d) {
            auto& dlg = static_cast<CProgramSelectDlg&>(d);
            dlg.m_program->SetValue(false);
            dlg.m_parameters->SetValue(true);
        },
        wxID_OK);
}

// The program with a project of the drive's model, the drive holding the
// project's factory values; linked over a pseudo-terminal as Connect links.
class LinkedProgram {
public:
    bool Start() {
        if (!s.StartWithProject(kModel)) return false;
        LoadDriveSim(sim, s.Frame().Document()->Core(), DriveIdentity{kModel, 144, 0x0400}, 0);
        port = sim.StartPty();
        s.App().Transport().SetReplyTimeout(kReplyTimeoutMs);
        s.Pump(10);
        return Connect() && said == std::vector<std::string>{"The drives are connected."};
    }
    // The Connect command, the serial port typed in, station 1.
    bool Connect() {
        said.clear();
        s.dialogs.Expect(ActAndPress(
            [this](wxDialog& d) {
                auto& dlg = static_cast<CConnectDlg&>(d);
                dlg.m_port->SetValue(Wx(port));
                dlg.m_baud->SetSelection(4);
                dlg.m_stations->SetValue("1");
            },
            wxID_OK));
        s.dialogs.Expect(NoteMessage(said));
        FromLoop([this] { s.Command(cmd::Connect); });
        return s.dialogs.Pending() == 0;
    }
    void Disconnect() {
        s.App().Transport().Close();
        s.Frame().Drive().connected = false;
    }
    bool ReadAll() {
        said.clear();
        // An earlier read left the project modified: no save question.
        s.Frame().Document()->Modify(false);
        s.dialogs.Expect(FirstStation());
        s.dialogs.Expect(ParametersOnly());
        s.dialogs.Expect(NoteMessage(said));
        FromLoop([this] { s.Command(cmd::ReadFromDrive); });
        return s.dialogs.Pending() == 0;
    }
    // The write of the parameters, confirmed once the drive has told its
    // model (a silent drive ends the command before); the drive's version
    // takes fewer parameters than the project holds, which a write that
    // reached its end names after its message.
    bool WriteAll(bool silent) {
        said.clear();
        s.dialogs.Expect(FirstStation());
        s.dialogs.Expect(ParametersOnly());
        if (!silent) s.dialogs.Expect(ActAndPress(nullptr, wxID_OK));
        s.dialogs.Expect(NoteMessage(said));
        if (!silent) s.dialogs.Expect(ActAndPress(nullptr, wxID_OK));
        FromLoop([this] { s.Command(cmd::WriteToDrive); });
        return s.dialogs.Pending() == 0;
    }
    // The group dialog of group 00 opened from the list; in it, the transmit
    // (the station asked, then its message), measured by `measure`.
    bool Transmit(const std::function<void(const std::function<void()>&)>& measure) {
        said.clear();
        bool pressed = false;
        OpenGroup00At(s, 15, [&](CParaGroupDlg& dialog) {
            wxWindow* transmit = dialog.TransmitButton();
            if (!transmit || !transmit->IsEnabled()) return (void)dialog.EndModal(wxID_CANCEL);
            s.dialogs.Expect(FirstStation());
            s.dialogs.Expect(NoteMessage(said));
            measure([&] {
                wxCommandEvent event(wxEVT_BUTTON, transmit->GetId());
                event.SetEventObject(transmit);
                transmit->ProcessWindowEvent(event);
            });
            pressed = true;
            dialog.EndModal(wxID_CANCEL);
        });
        return pressed && s.dialogs.Pending() == 0;
    }

    GuiSession s;
    drivesim::DriveSim sim{drivesim::Options{.stations = {1}, .modelCode = kModel}};
    std::string port;
    std::vector<std::string> said;
};

void BM_Q730CommandWindowWait(benchmark::State& state) {
    const CommandCase& test = CaseOf(state, kCases);
    ProgramOfCases<LinkedProgram> cases(state, std::size(kCases));
    LinkedProgram* running = cases.Get([](LinkedProgram& program) { return program.Start(); });
    if (!running) return;
    LinkedProgram& program = *running;
    GuiSession& s = program.s;
    program.sim.ClearFaults();
    if (!s.Frame().Drive().connected && !program.Connect()) {
        state.SkipWithError("the program did not link to the drive again");
        return;
    }
    CommandWaitFigures figures;
    for (auto _ : state) {
        program.sim.ClearFaults();
        if (test.command == Command::Connect) program.Disconnect();
        program.sim.ClearLog();
        MakeDriveSlow(program.sim, test.silent);
        bool ran = false;
        CommandWait waited;
        switch (test.command) {
            case Command::ReadAll:
                waited = WaitsDuringCommand(s, [&] { ran = program.ReadAll(); });
                break;
            case Command::Connect:
                waited = WaitsDuringCommand(s, [&] { ran = program.Connect(); });
                break;
            case Command::WriteAll:
                waited = WaitsDuringCommand(s, [&] { ran = program.WriteAll(test.silent); });
                break;
            case Command::GroupTransmit:
                ran = program.Transmit([&](const std::function<void()>& press) {
                    waited = WaitsDuringCommand(s, [&] { FromLoop(press); });
                });
                break;
        }
        if (!figures.Take(state, program.sim, ran, program.said, test.message, waited)) break;
    }
    figures.Report(state, program.sim);
    program.sim.ClearFaults();
}
BENCHMARK(BM_Q730CommandWindowWait)->Apply([](benchmark::internal::Benchmark* bench) {
    CommandWaitCases(bench, std::size(kCases));
});

}  // namespace
