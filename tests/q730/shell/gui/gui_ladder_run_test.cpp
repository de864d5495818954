// Running the ladder program in the running program: the PC simulation with a
// forced input, and the watch on the simulated drive's PLC with forcing,
// stopping and a link that goes silent.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "portwire/line_wait.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_scan.h"
#include "q730/ladder/ui/analog_set_dlg.h"
#include "q730/ladder/ui/drive_status_dlg.h"
#include "q730/ladder/ui/input_status_tool.h"
#include "q730/ladder/ui/plc_runner.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

// Lets the program run until `done` holds; the timers of the watch tick meanwhile.
bool RunUntil(GuiSession& s, const std::function<bool()>& done, int timeoutMs = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        s.Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

ScriptedDialogs::Answer AnswerNo(std::vector<std::string>& asked) {
    return [&asked](wxDialog* dialog) {
        auto* message = dynamic_cast<CMessageDlg*>(dialog);
        EXPECT_NE(message, nullptr) << "expected a question";
        if (message) asked.push_back(Std(message->m_strText));
        return static_cast<int>(wxID_NO);
    };
}

// The program started with a new ladder project; its view, or none.
CPlcView* NewLadderProject(GuiSession& s) {
    if (!s.Start()) return nullptr;
    s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
    s.Command(cmd::FileNew);
    return s.Frame().GetPlcView();
}

// A pinned block panel stays while the program runs, its values taken from
// the run state (looked at in the screenshot).
TEST(LadderRun, APinnedBlockPanelStaysWhileSimulating) {
    GuiSession s;
    CPlcView* view = NewLadderProject(s);
    ASSERT_NE(view, nullptr);
    LadderProgram& program = s.Frame().Document()->Core().Ladder();
    SetLineText(program, 0,
                "I01---------\x07"
                "C01");
    view->ProgramChanged();
    LadderEditor& editor = view->Editor();
    editor.CancelTool();
    editor.LeftDown(CellPoint({kCoilColumn, 0}, editor.Origin()));
    ASSERT_TRUE(editor.PanelShown(0));
    s.Command(ladder::Run);
    ASSERT_TRUE(view->IsSimulating());
    view->Runner()->ScanTick();
    s.Pump(3);
    EXPECT_TRUE(editor.PanelShown(0));
    Screenshot("ladder-simulating-block-panel");
    s.Command(ladder::StopPlc);
}

TEST(LadderRun, TheSimulationScansAndAForcedInputDrivesTheOutput) {
    GuiSession s;
    CPlcView* view = NewLadderProject(s);
    ASSERT_NE(view, nullptr);
    LadderProgram& program = s.Frame().Document()->Core().Ladder();
    SetLineText(program, 0, "I01-D-------\x07Q01");
    SetLineText(program, 1, "I02---------\x07M01");
    view->ProgramChanged();

    s.Command(ladder::Run);
    ASSERT_TRUE(view->IsSimulating());
    EXPECT_NE(StatusPane(s, 2).find("Running"), std::string::npos);
    CPlcRunner& runner = *view->Runner();
    // The input status tool's lamps force the inputs.
    s.Command(ladder::InputStatusTool);
    CInputStatusToolDlg* tool = view->InputStatusTool();
    ASSERT_NE(tool, nullptr);
    s.Pump(3);
    runner.ScanTick();  // a scan with the inputs off before the edge
    EXPECT_TRUE(ClickButton(*tool, tool->m_inputs[0]->GetId()));
    EXPECT_TRUE(ClickButton(*tool, tool->m_inputs[1]->GetId()));
    EXPECT_EQ(view->RunState().inputs[0], 1);
    runner.ScanTick();
    const LadderScanEngine& run = view->RunState();
    EXPECT_EQ(run.outputs[0], 1);  // the rising edge conducts this scan
    EXPECT_EQ(run.relays[0], 1);
    EXPECT_EQ(run.contactOn[0][0], 1);
    EXPECT_EQ(view->Editor().Usage().runRows[0].substr(0, 4), "  **");
    s.Pump(3);
    Screenshot("ladder-simulating", tool);
    runner.ScanTick();
    EXPECT_EQ(run.outputs[0], 0);  // and not the next

    // Analog Set: a value within its range becomes V3 (the AVI input), one
    // outside it is refused and the previous one shown again.
    s.Command(ladder::AnalogSet);
    CAnalogSetDlg* analog = view->AnalogSetWindow();
    ASSERT_NE(analog, nullptr);
    // Every edit sits in its place of the dialog.
    for (auto* edit : analog->m_edits) EXPECT_NE(edit->GetParent(), analog);
    analog->m_edits[2]->SetValue("05.00");
    EXPECT_FLOAT_EQ(run.analog[2], 5.0f);
    EXPECT_FLOAT_EQ(run.driveStatus[StatusAvi], 5.0f);
    analog->m_edits[2]->SetValue("12.00");
    EXPECT_FLOAT_EQ(run.analog[2], 5.0f);
    EXPECT_EQ(analog->m_edits[2]->GetValue(), "05.00");
    s.Pump(3);
    Screenshot("ladder-analog-set", analog);

    // The element editor holds the ticks; Ctrl+R while running does nothing.
    view->HoldTicks(true);
    EXPECT_TRUE(runner.TicksHeld());
    view->HoldTicks(false);
    s.Command(ladder::Run);
    EXPECT_TRUE(view->IsSimulating());
    // Ctrl+T only stops the simulation.
    s.Command(ladder::StopPlc);
    EXPECT_FALSE(view->IsSimulating());
    EXPECT_EQ(run.relays[0], 0);
    EXPECT_EQ(view->InputStatusTool(), nullptr);
    // The next start reopens the tool that was open.
    s.Command(ladder::Simulate);
    EXPECT_NE(view->InputStatusTool(), nullptr);
    s.Command(ladder::Simulate);
    EXPECT_NE(StatusPane(s, 2).find("Stopped"), std::string::npos);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

TEST(LadderRun, DisplaySwitchesAndClearingTheComments) {
    GuiSession s;
    CPlcView* view = NewLadderProject(s);
    ASSERT_NE(view, nullptr);
    for (auto option :
         {&LadderViewOptions::usageTable, &LadderViewOptions::blockPanel, &LadderViewOptions::statusFields}) {
        const int command = option == &LadderViewOptions::usageTable   ? ladder::ShowUsageTable
                            : option == &LadderViewOptions::blockPanel ? ladder::ShowBlockPanel
                                                                       : ladder::ShowStatusFields;
        s.Command(command);
        EXPECT_FALSE(view->Options().*option) << command;
        s.Command(command);
        EXPECT_TRUE(view->Options().*option) << command;
    }
    // The ladder toolbars hide and come back.
    s.Command(ladder::ToggleLadderBars);
    EXPECT_FALSE(s.Frame().Shell().ladderToolbars);
    s.Command(ladder::ToggleLadderBars);
    EXPECT_TRUE(s.Frame().Shell().ladderToolbars);

    CQ730Doc& doc = s.Frame().Document()->Core();
    s.Command(ladder::ClearComments);  // 80 lines: nothing to do
    EXPECT_EQ(doc.LineCount(), BaseLineCount);
    InsertCommentLine(doc, 2, {"Pumps", "", "", ""});
    view->ProgramChanged();
    ASSERT_EQ(doc.LineCount(), BaseLineCount + 1);
    s.Command(ladder::ClearComments);
    EXPECT_EQ(doc.LineCount(), BaseLineCount);
    EXPECT_FALSE(doc.Ladder().IsCommentLine(2));
}

// The ladder project open and linked to a simulated drive whose PLC is the run source.
class LadderWatch : public ::testing::Test {
protected:
    void SetUp() override {
        sim.SetRegister(0x0002, 3);
        port = sim.StartPty();
        s.RunFolder().Write("curfile.ini", "2\n" + port + "\n9600\n812\n1\n0\n");
        ASSERT_TRUE(s.Start());
        view = s.Frame().GetPlcView();
        ASSERT_NE(view, nullptr);
        SetLineText(s.Frame().Document()->Core().Ladder(), 0, "I01-i03-----\x07Q01");
        view->ProgramChanged();
    }
    void StartWatch() {
        s.dialogs.Expect(PressButton(wxID_OK));
        s.dialogs.Expect(AnswerNo(asked));
        s.Command(ladder::Monitor);
        ASSERT_TRUE(view->IsMonitoring());
        EXPECT_EQ(sim.GetRegister(0xA600), 1);
    }

    drivesim::DriveSim sim;
    std::string port;
    GuiSession s;
    CPlcView* view = nullptr;
    std::vector<std::string> asked;
};

TEST_F(LadderWatch, ShowsTheDrivesStatesForcesAnInputAndStopsThePlc) {
    StartWatch();
    sim.SetRegister(0xA401, 0x0100);  // I1 on
    sim.SetRegister(0xA407, 0x0100);  // Q1 on
    const LadderScanEngine& run = view->RunState();
    ASSERT_TRUE(RunUntil(s, [&] { return run.inputs[0] == 1 && run.outputs[0] == 1; }));
    EXPECT_EQ(run.contactOn[0][0], 1);
    EXPECT_EQ(run.contactOn[0][1], 1);
    s.Command(ladder::InputStatusTool);
    CInputStatusToolDlg* tool = view->InputStatusTool();
    ASSERT_NE(tool, nullptr);
    s.Pump(3);
    Screenshot("ladder-monitoring", tool);

    // The drive status window shows the drive's values as they are read.
    sim.SetRegisters(0x2520, {0x0001, 2, 0, 5000, 4990, 0, 5400, 123});
    s.Command(ladder::DriveStatus);
    CDriveStatusDlg* status = view->DriveStatusWindow();
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(RunUntil(s, [&] { return status->m_values[0]->GetLabel() == "50.00"; }));
    EXPECT_EQ(status->m_values[StatusOutputCurrent]->GetLabel(), "12.3");
    EXPECT_EQ(status->m_run->GetLabel(), "Running");
    EXPECT_FALSE(status->m_error->GetLabel().empty());
    s.Pump(3);
    Screenshot("ladder-drive-status", status);

    // Forcing I3 writes that input alone, from the watch's worker.
    EXPECT_TRUE(ClickButton(*tool, tool->m_inputs[2]->GetId()));
    EXPECT_TRUE(RunUntil(s, [&] { return sim.GetRegister(0xA401) == 0x0400; }));

    // Write refuses while watching, and the watch goes on.
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    EXPECT_FALSE(view->CheckNotMonitoring());
    EXPECT_TRUE(view->IsMonitoring());

    // Ctrl+T stops the drive's PLC.
    sim.ClearLog();
    s.Command(ladder::StopPlc);
    EXPECT_FALSE(view->IsMonitoring());
    EXPECT_EQ(sim.GetRegister(0xA600), 0);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// A command refused while watching stops the passes, and its wait for the
// worker (whose pass the drive holds) is where the watch's start timer
// fires: nothing starts the passes inside that stop. They go on after the
// message, and the watch's stop ends them and the drive's PLC.
TEST_F(LadderWatch, TheStartTimerFiringInsideAStopOfThePassesStartsNothingThere) {
    StartWatch();
    ASSERT_TRUE(RunUntil(s, [&] { return sim.RequestLog().size() > 4; })) << "no passes";
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
    ASSERT_TRUE(RunUntil(s, [&] { return sim.HoldsAReply(); }));
    CPlcRunner& runner = *view->Runner();
    bool fired = false;
    SetLineWaitHook([&] {
        if (std::exchange(fired, true)) return;
        wxTimer start(&runner, CPlcRunner::StartTimer);
        wxTimerEvent event(start);
        runner.ProcessEvent(event);
        sim.ReleaseReply();
    });
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    EXPECT_FALSE(view->CheckNotMonitoring());
    KeepWindowsDuringLineWaits();
    ASSERT_TRUE(fired) << "the stop did not wait for the pass";
    EXPECT_TRUE(view->IsMonitoring());
    sim.ClearLog();
    EXPECT_TRUE(RunUntil(s, [&] { return sim.RequestLog().size() > 4; })) << "the passes did not go on";
    s.Command(ladder::StopPlc);
    EXPECT_FALSE(view->IsMonitoring());
    EXPECT_EQ(sim.GetRegister(0xA600), 0);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

TEST_F(LadderWatch, QuittingLeavesThePlcRunningAndTheKeypadStopEndsTheWatchSilently) {
    StartWatch();
    sim.ClearLog();
    s.Command(ladder::QuitMonitor);
    EXPECT_FALSE(view->IsMonitoring());
    EXPECT_EQ(sim.GetRegister(0xA600), 1);
    for (const drivesim::LoggedRequest& request : sim.RequestLog())
        EXPECT_EQ(request.bytes[1], 0x03) << "a write";

    StartWatch();
    sim.SetRegister(0xA600, 0);  // stopped on the keypad
    ASSERT_TRUE(RunUntil(s, [&] { return !view->IsMonitoring(); }));
    EXPECT_TRUE(s.Frame().Drive().connected);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

TEST_F(LadderWatch, ASilentDriveEndsTheWatchOnceAndClosesTheLink) {
    StartWatch();
    ASSERT_TRUE(RunUntil(s, [&] { return sim.RequestLog().size() > 4; }));
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    s.dialogs.Expect(AnswerErrorDialog());
    ASSERT_TRUE(RunUntil(
        s, [&] { return !view->IsMonitoring(); }, 10000));
    s.Pump(5);
    EXPECT_FALSE(s.Frame().Drive().connected);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    // The failure is told once, whatever number of polls failed, as what it
    // is: the keypad and Control tell a silent drive so too.
    EXPECT_EQ(std::count(s.dialogs.texts.begin(), s.dialogs.texts.end(), "Communication time-out!"), 1)
        << testing::PrintToString(s.dialogs.texts);
    // The status bar as after Disconnect: no firmware and no PLC state
    // without a link.
    EXPECT_EQ(StatusPane(s, 1), "Ver:x.x");
    EXPECT_EQ(StatusPane(s, 2), "PLC:");
    EXPECT_EQ(StatusPane(s, 3), " Not connected");
}

TEST_F(LadderWatch, ARunSourceOtherThanThePlcRefusesTheWatch) {
    sim.SetRegister(0x0002, 2);
    sim.ClearLog();
    s.dialogs.Expect(PressButton(wxID_OK));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(ladder::Monitor);
    EXPECT_FALSE(view->IsMonitoring());
    ASSERT_EQ(sim.RequestLog().size(), 1u);  // the read of 00-02 only
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

}  // namespace
