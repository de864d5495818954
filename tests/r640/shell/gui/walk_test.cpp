// One working session with the R640 program as an engineer has it, against a
// simulated drive of the second family on a pseudo-terminal: a new project,
// Connect, Read, a group's pages, Write, auto-refresh, monitor control with
// status and graph beside it, monitor status, the keypad, Compare, print
// preview and export. Each window is kept as a screenshot the way the user
// meets it, for a person to look at.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "drivesim/drive_sim.h"
#include "linked_program.h"
#include "r640/link/ui/connect_dlg.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/command_table.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/model_select_dlg.h"
#include "r640_session.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"

using namespace r640;

namespace {

// The shown top-level window of a class, or null.
template <class Window>
Window* ShownWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* found = dynamic_cast<Window*>(window);
        if (found && found->IsShown()) return found;
    }
    return nullptr;
}

// The shown dialog made from an XRC resource holding `control`, other than `besides`.
wxDialog* ShownDialogWith(const char* control, wxWindow* besides = nullptr) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog != besides && dialog->IsShown() && dialog->FindWindow(XRCID(control)))
            return dialog;
    }
    return nullptr;
}

class R640Walk : public LinkedProgram {
protected:
    R640Walk() : LinkedProgram({1}, 2) {}

    void SetUp() override {
        port = sim.StartPty();
        HoldValuesWriteChecksPass();
        // Group 00's frequencies and times within the ranges its pages hold to.
        sim.SetRegisters(0x000C, {5000, 0, 100, 100, 100, 100, 600, 50, 50});
        sim.SetRegister(0x2523, 5000);
        ASSERT_TRUE(session.Start());
        session.Frame().Hooks().selectModel = SelectModel;
    }
    // Presses a button of a shown window with the pointer; false when it is missing.
    static bool Click(wxWindow& window, const char* button) { return ClickButton(window, XRCID(button)); }

    void NewProject();
    void Connect();
    void Walk();
    void ControlWithStatusAndGraph(bool pictures);
    void OpenAndCloseAgain();

    std::string port;
};

// The same session with a screen reader reading every window meanwhile, as a
// user who does not see the screen works: the toolkit has nothing to complain
// of (a window's close included), which the error output's watch checks.
class R640WalkWithScreenReader : public R640Walk {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        R640Walk::SetUp();
        reader = std::make_unique<AccessibleWalker>();
    }
    void TearDown() override { reader.reset(); }

    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
    std::unique_ptr<AccessibleWalker> reader;
};

// The same session with screen readers that come and go (a fresh client every
// fifth of a second finding, reading and dumping the program's windows, as
// small screen-reading tools do) while its windows open and close: the
// toolkit has nothing to complain of, which the error output's watch checks.
class R640WalkWithComingAndGoingReaders : public R640Walk {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        R640Walk::SetUp();
        readers = std::make_unique<ComingAndGoingReaders>();
    }

    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
    std::unique_ptr<ComingAndGoingReaders> readers;
};

void R640Walk::NewProject() {
    session.dialogs.Expect(ActAndPress(
        [](wxDialog& shown) {
            auto& dialog = dynamic_cast<CModelSelectDlg&>(shown);
            dialog.m_model->SetStringSelection("M7-6300-E2P5");
            Screenshot("walk-01-model-select", &shown);
        },
        wxID_OK));
    session.Command(cmd::FileNew);
    ASSERT_NE(session.Frame().Document(), nullptr);
    EXPECT_EQ(session.Frame().Values().m_strModel, "M7-6300-E2P5");
    Screenshot("walk-02-new-project");
}

void R640Walk::Connect() {
    session.dialogs.Expect(ActAndPress(
        [this](wxDialog& shown) {
            auto& dialog = dynamic_cast<CConnectDlg&>(shown);
            dialog.m_port->SetValue(Wx(port));
            dialog.m_stations->SetValue("1");
            Screenshot("walk-03-connect", &shown);
        },
        wxID_OK));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    session.Command(cmd::Connect);
    ASSERT_EQ(session.Frame().Fields().m_bLinked, 1) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.texts.back(), "Link successful!");
    EXPECT_EQ(StatusPane(session, 4), "Online");
}

TEST_F(R640Walk, AnEngineersSessionWithASecondFamilyDrive) {
    Walk();
}

TEST_F(R640WalkWithScreenReader, AnEngineersSessionWithASecondFamilyDrive) {
    Walk();
}

TEST_F(R640WalkWithComingAndGoingReaders, AnEngineersSessionWithASecondFamilyDrive) {
    Walk();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(OpenAndCloseAgain());
    }
    const ComingAndGoingReaders::Visits visits = readers->Stop();
    EXPECT_GT(visits.found, 0) << visits.started << " readers came";
}

// Monitor control: Run, then status and the graph monitor beside it; all
// three closed with the control window. `pictures` keeps each as a screenshot.
void R640Walk::ControlWithStatusAndGraph(bool pictures) {
    session.dialogs.Expect(ActAndPress(
        [&](wxDialog& control) {
            ASSERT_TRUE(session.PumpUntil([&] {
                auto* jog = control.FindWindow(XRCID("IDC_JOG_FORWARD"));
                return jog && jog->IsEnabled();
            }));
            if (pictures) Screenshot("walk-12-control", &control);
            ASSERT_TRUE(Click(control, "IDC_RUN"));
            EXPECT_TRUE(session.PumpUntil([&] { return (sim.GetRegister(0x2501) & 1) == 1; }));
            ASSERT_TRUE(Click(control, "IDC_SHOW_STATUS"));
            wxDialog* status = nullptr;
            ASSERT_TRUE(session.PumpUntil([&] {
                status = ShownDialogWith("IDC_SHOW_CONTROL", &control);
                return status && status->IsShownOnScreen();
            }));
            ASSERT_TRUE(Click(*status, "IDC_START"));
            session.PumpUntil([&] { return sim.RequestLog().size() > 40; });
            if (pictures) Screenshot("walk-13-control-and-status", status);
            ASSERT_TRUE(Click(control, "IDC_GRAPH"));
            CGraphMonitorDlg* graph = nullptr;
            ASSERT_TRUE(
                session.PumpUntil([&] { return (graph = ShownWindow<CGraphMonitorDlg>()) != nullptr; }));
            graph->OnStart();
            EXPECT_TRUE(session.PumpUntil([&] { return graph->Recorder().Store().Samples().size() >= 8; }));
            graph->OnPause();
            session.Pump(20);
            if (pictures) Screenshot("walk-14-graph-beside-control", graph);
        },
        wxID_CANCEL));
    session.Command(cmd::Control);
    session.Pump(20);
    EXPECT_EQ(ShownWindow<CGraphMonitorDlg>(), nullptr) << "the graph monitor went with its opener";
}

// The windows a user opens and closes again and again: the file chooser of
// Open, left with Escape; the station question of Read; monitor control with
// status and the graph beside it; the print preview.
void R640Walk::OpenAndCloseAgain() {
    std::string folder;
    session.dialogs.Expect(user_input::LeaveFileChooser(&folder));
    session.Command(cmd::FileOpen);
    EXPECT_EQ(session.dialogs.Pending(), 0u) << "no file chooser came";
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    session.Command(cmd::Read);
    EXPECT_EQ(session.dialogs.texts.back(), "Read sucessful !");
    ASSERT_NO_FATAL_FAILURE(ControlWithStatusAndGraph(false));
    session.Command(cmd::PrintPreview);
    auto* preview = ShownWindow<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr);
    session.Pump(20);
    preview->Close(true);
    EXPECT_TRUE(session.PumpUntil([] { return ShownWindow<wxPreviewFrame>() == nullptr; }));
    session.Frame().Document()->SetModifiedFlag(false);
}

void R640Walk::Walk() {
    Screenshot("walk-00-started");
    ASSERT_NO_FATAL_FAILURE(NewProject());
    ASSERT_NO_FATAL_FAILURE(Connect());

    // Read: the station, then every group of the drive.
    session.dialogs.Expect(PressButton(wxID_OK, "walk-04-read-station"));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    session.Command(cmd::Read);
    EXPECT_EQ(session.dialogs.texts.back(), "Read sucessful !");
    EXPECT_EQ(SetValue(0, 14), "10.0");
    Screenshot("walk-05-after-read");

    // Group 00's pages: 00-14 on the second page typed and taken with OK.
    session.dialogs.Expect(ActAndPress(
        [](wxDialog& shown) {
            auto& dialog = dynamic_cast<CParaGroupDlg&>(shown);
            dialog.Tabs()->SetSelection(1);
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.Page(1)->Control(1037));
            ASSERT_NE(edit, nullptr);
            edit->SetValue("12.5");
            Screenshot("walk-06-group-00-page-2", &shown);
            dialog.Tabs()->SetSelection(0);
            Screenshot("walk-07-group-00-page-1", &shown);
        },
        wxID_OK));
    session.Command(kGroupCommands[0]);
    EXPECT_EQ(SetValue(0, 14), "12.5");
    EXPECT_TRUE(session.Frame().Document()->IsModified());

    // Write: the station, then every group; the drive takes 00-14.
    session.dialogs.Expect(PressButton(wxID_OK, "walk-08-write-station"));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    session.Command(cmd::Write);
    EXPECT_EQ(sim.GetRegister(0x000E), 125) << testing::PrintToString(session.dialogs.texts);
    Screenshot("walk-09-after-write");

    // Auto-refresh keeps the list in step with the drive until switched off.
    session.dialogs.Expect(PressButton(wxID_OK, "walk-10-refresh-station"));
    session.Command(cmd::AutoRefresh);
    ASSERT_TRUE(session.Frame().IsPolling());
    sim.SetRegister(0x000E, 300);
    EXPECT_TRUE(session.PumpUntil([&] { return SetValue(0, 14) == "30.0"; }));
    Screenshot("walk-11-auto-refresh");
    session.Command(cmd::AutoRefresh);
    EXPECT_FALSE(session.Frame().IsPolling());

    // Monitor control: Run, then status and the graph monitor beside it.
    ASSERT_NO_FATAL_FAILURE(ControlWithStatusAndGraph(true));

    // Monitor status on its own, both panels.
    session.dialogs.Expect(ActAndPress(
        [&](wxDialog& status) {
            ASSERT_TRUE(Click(status, "IDC_START"));
            const size_t before = sim.RequestLog().size();
            session.PumpUntil([&] { return sim.RequestLog().size() > before + 6; });
            Screenshot("walk-15-status", &status);
            auto* tabs = dynamic_cast<wxBookCtrlBase*>(status.FindWindow(XRCID("IDC_PANELS")));
            ASSERT_NE(tabs, nullptr);
            tabs->SetSelection(1);
            session.Pump(20);
            Screenshot("walk-16-status-terminals", &status);
        },
        wxID_CANCEL));
    session.Command(cmd::Status);

    // The keypad, once its first poll has come back.
    session.dialogs.Expect(ActAndPress(
        [&](wxDialog& keypad) {
            const size_t before = sim.RequestLog().size();
            session.PumpUntil([&] { return sim.RequestLog().size() > before + 8; });
            session.Pump(20);
            Screenshot("walk-17-keypad", &keypad);
            keypad.EndModal(wxID_CANCEL);
        },
        wxID_CANCEL));
    session.Command(cmd::KeyPad);

    // Compare set values with the drive's, which now holds another 00-15.
    sim.SetRegister(0x000F, 200);
    session.dialogs.Expect(
        ActAndPress([](wxDialog& choice) { Screenshot("walk-18-compare-choice", &choice); }, wxID_OK));
    session.dialogs.Expect(PressButton(wxID_OK, "walk-19-compare-read-station"));
    session.Command(cmd::Compare);
    CCompareDlg* compared = ShownWindow<CCompareDlg>();
    ASSERT_NE(compared, nullptr);
    ASSERT_EQ(compared->m_list->GetItemCount(), 1);
    EXPECT_EQ(Std(compared->m_list->GetItemText(0, 3)), "20.0");
    session.Pump(20);
    Screenshot("walk-20-compare-list", compared);
    // Its Save button: a file that cannot be written is named with the reason.
    const std::string unwritable = session.Work().File("missing/compare.txt");
    session.dialogs.Expect(AnswerFileDialog(unwritable));
    session.dialogs.Expect(AnswerErrorDialog());
    ASSERT_TRUE(ClickButton(*compared, XRCID(CCompareDlg::kSaveControl)));
    EXPECT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0; }));
    ASSERT_FALSE(session.dialogs.texts.empty());
    EXPECT_NE(session.dialogs.texts.back().find(unwritable), std::string::npos)
        << session.dialogs.texts.back();
    compared->Close();
    session.Pump();

    // Print preview (or the message of a machine without a printer).
    const bool printer = wxPrintData().IsOk();
    if (!printer) session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::PrintPreview);
    if (auto* preview = ShownWindow<wxPreviewFrame>()) {
        session.Pump(20);
        Screenshot("walk-21-print-preview", preview);
        preview->Close(true);
        session.Pump();
    } else {
        EXPECT_FALSE(printer);
    }

    // Export as CSV.
    const std::string path = session.Work().File("walk.csv");
    session.dialogs.Expect(ActAndPress(
        [](wxDialog& shown) {
            dynamic_cast<CExchangeFormatDlg&>(shown).m_csv->SetValue(true);
            Screenshot("walk-22-export-format", &shown);
        },
        wxID_OK));
    session.dialogs.Expect(AnswerFileDialog(path));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    session.Command(cmd::Export);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("00-14"), std::string::npos);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    session.Frame().Document()->SetModifiedFlag(false);
}

}  // namespace
