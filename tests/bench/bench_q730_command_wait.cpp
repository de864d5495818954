// How long the Q730 program's window thread keeps a user waiting during its
// drive commands, run as a user runs them in the real program (its main
// window with a project open in the parameter list, the commands from the
// menu or the group dialog, their dialogs answered as they come): Read all,
// the group dialog's transmit of group 00, and Connect, against the
// simulated drive on 127.0.0.1 that answers each request 300 ms late (a slow
// line) or not at all (each request times out). Another thread asks the main
// window a cheap question every 10 ms (support/gui/window_probe.h); the figure
// of an iteration is the longest wait for an answer from before the command
// until after it. A command that did not reach the drive, or ended with
// another message than it should, fails the benchmark.
#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "by_user.h"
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
#include "support/gui/window_probe.h"
#include "support/loopback.h"

using namespace q730;

namespace {

constexpr int kModel = 33;
// As the program's link settings give it.
constexpr int kReplyTimeoutMs = 1000;
constexpr int kLateMs = 300;

enum class Command { ReadAll, GroupTransmit, Connect };

struct CommandCase {
    const char* name;
    Command command;
    bool silent;
    // The message the command ends with.
    const char* message;
};

const CommandCase kCases[] = {
    {"ReadAllReplies300msLate", Command::ReadAll, false, "The read is complete."},
    {"ReadAllSilent", Command::ReadAll, true, "Communication time-out!"},
    {"GroupTransmitReplies300msLate", Command::GroupTransmit, false, nullptr},
    {"GroupTransmitSilent", Command::GroupTransmit, true, nullptr},
    {"ConnectReplies300msLate", Command::Connect, false, "The drives are connected."},
    {"ConnectSilent", Command::Connect, true, nullptr},
};

// Runs `work` inside an event loop of its own, as the program runs a command
// inside its main loop.
void FromLoop(const std::function<void()>& work) {
    wxGUIEventLoop loop;
    wxTheApp->CallAfter([&] {
        work();
        loop.Exit();
    });
    loop.Run();
}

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

// The waits of the main window's thread while it runs `command`.
CommandWait WaitsDuringCommand(GuiSession& s, const std::function<void()>& command) {
    return WaitsDuring(
        &s.Frame(), [&s](const std::function<bool()>& done) { return s.PumpUntil(done); }, command);
}

// The program runs once in a process: one for all cases, ended after the last.
std::unique_ptr<LinkedProgram>& Program() {
    static std::unique_ptr<LinkedProgram> program;
    return program;
}

void BM_Q730CommandWindowWait(benchmark::State& state) {
    const CommandCase& test = kCases[state.range(0)];
    state.SetLabel(test.name);
    std::unique_ptr<LinkedProgram>& running = Program();
    if (!running) {
        running = std::make_unique<LinkedProgram>();
        if (!running->Start()) {
            state.SkipWithError("the program did not start linked to the drive");
            return;
        }
    }
    LinkedProgram& program = *running;
    GuiSession& s = program.s;
    program.sim.ClearFaults();
    if (!s.Frame().Drive().connected && !program.Connect()) {
        state.SkipWithError("the program did not link to the drive again");
        return;
    }
    WaitClock::duration longest{};
    int runs = 0;
    for (auto _ : state) {
        program.sim.ClearFaults();
        if (test.command == Command::Connect) program.Disconnect();
        program.sim.ClearLog();
        program.sim.InjectFault(test.silent
                                    ? drivesim::Fault{.kind = drivesim::FaultKind::Silence, .times = -1}
                                    : drivesim::Fault{.kind = drivesim::FaultKind::Delay, .delayMs = kLateMs,
                                                      .times = -1});
        bool ran = false;
        CommandWait waited;
        switch (test.command) {
            case Command::ReadAll:
                waited = WaitsDuringCommand(s, [&] { ran = program.ReadAll(); });
                break;
            case Command::Connect:
                waited = WaitsDuringCommand(s, [&] { ran = program.Connect(); });
                break;
            case Command::GroupTransmit:
                ran = program.Transmit([&](const std::function<void()>& press) {
                    waited = WaitsDuringCommand(s, [&] { FromLoop(press); });
                });
                break;
        }
        // The drive was asked, and the command ended with one message (the
        // right one where it is known).
        if (!ran || program.sim.RequestLog().empty() || program.said.size() != 1 ||
            (test.message && program.said.front() != test.message)) {
            state.SkipWithError(("the command did not run as it should: " +
                                 (program.said.empty() ? std::string("no message") : program.said.front()))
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
    state.counters["requests"] = static_cast<double>(program.sim.RequestLog().size());
    program.sim.ClearFaults();
    if (state.range(0) + 1 == static_cast<int64_t>(std::size(kCases))) running.reset();
}
BENCHMARK(BM_Q730CommandWindowWait)
    ->ArgName("case")
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
