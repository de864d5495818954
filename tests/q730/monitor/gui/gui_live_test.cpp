// The live drive windows as the user meets them, against the simulated drive
// over TCP on 127.0.0.1: monitor control with the monitor status window beside
// it, the lamp panels, the keypad's keys and frequency field, a drive that
// falls silent, and a slow drive that leaves the windows working.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "gui_session.h"
#include "linked_drive.h"
#include "q730/monitor/monitor_control.h"
#include "q730/monitor/monitor_strings.h"
#include "q730/monitor/status_panels.h"
#include "q730/monitor/ui/graph_monitor_dlg.h"
#include "q730/monitor/ui/keypad_dlg.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/monitor/ui/monitor_status_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/live_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/decimal_text.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/link/write_fate.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/live_helpers.h"
#include "shared/ui/wx_text.h"
#include "support/address_refusals.h"
#include "support/drive_sim_loader.h"
#include "support/frame_text.h"
#include "support/gui/live_presses.h"
#include "support/gui/user_input.h"
#include "support/refused_write.h"

using namespace q730;
using namespace std::chrono_literals;

namespace {

// The keypad picture's RUN and STOP keys.
const wxPoint kKeypadRun(96, 399);
const wxPoint kKeypadStop(213, 399);

void Press(wxWindow* parent, const char* name) {
    wxWindow* button = parent->FindWindow(XRCID(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsEnabled()) << name;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void Type(wxWindow* parent, const char* name, const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(parent->FindWindow(XRCID(name)));
    ASSERT_NE(edit, nullptr) << name;
    edit->SetValue(Wx(text));  // sends the text event, as typing does
}

// A left click on the picture at a point of its client area.
void ClickAt(wxWindow* picture, int x, int y) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(x, y));
    down.SetEventObject(picture);
    picture->ProcessWindowEvent(down);
}

// Escape pressed on a window, as the toolkit hands it on: from the focused
// window up to its dialog.
void PressEscapeOn(wxWindow* window) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(window);
    key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    window->ProcessWindowEvent(key);
}

// Against today's drive, and against one whose map has gaps as a real
// drive's has (only the registers the programs name): every command and poll
// goes through alike, and the drive refuses no address the windows ask.
class LiveWindows : public ::testing::TestWithParam<bool> {
protected:
    // Station 1, on the map the test's parameter names.
    LiveWindows() : LiveWindows({1}, GetParam()) {}
    // `served`: the stations the drive answers as; `sparse`: its map has gaps.
    LiveWindows(std::vector<uint8_t> served, bool sparse)
        : sim(drivesim::Options{.stations = std::move(served), .sparseMap = sparse}) {}
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
    }
    void TearDown() override {
        // Only a test's own refusals; none of an address the windows asked.
        if (!refusalsInjected) {
            EXPECT_EQ(AddressRefusals(sim), std::vector<std::string>{});
        }
        sim.ClearFaults();
        s.App().Transport().Close();
    }

    bool PumpUntil(const std::function<bool()>& done) { return s.PumpUntil(done); }
    // Runs a live command; `act` works the modal window, then it is closed.
    template <class Dialog>
    void RunLive(int command, std::function<void(Dialog&)> act) {
        bool acted = false;
        s.dialogs.Expect(ActOnScreen([&](wxDialog* dialog) {
            auto* live = dynamic_cast<Dialog*>(dialog);
            EXPECT_NE(live, nullptr);
            if (live) act(*live);
            acted = true;
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        }));
        s.Command(command);
        EXPECT_TRUE(acted);
    }
    // Monitor control (with the status window beside it polling, when
    // `beside`) or the keypad, opened: polling, the keypad with the run
    // command from communication.
    void StartPolling(CMonitorControlDlg* control, CKeyPadDlg* keypad, bool beside) {
        if (beside) {
            ASSERT_TRUE(user_input::Click(*control->ShowStatusButton()));
            auto* status = user_input::WaitForWindowOf<CMonitorStatusDlg>("the status window");
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(user_input::Click(*status->FindWindow(XRCID("IDC_START"))));
            ASSERT_TRUE(PumpUntil([&] { return status->TerminalPanel()->IsPolling(); }));
        }
        ASSERT_TRUE(PumpUntil([&] { return keypad ? keypad->State().commRun : !control->PollFailed(); }));
    }
    // The program's message boxes, answered as a user does with OK.
    live_presses::Boxes Boxes() {
        return {[this] { s.dialogs.Expect(PressButton(wxID_OK, "LiveWindows.command-superseded")); },
                [this] { return s.dialogs.texts; }};
    }
    // Beside monitor control, the status window (clicked from it) polling
    // and the graph monitor (clicked from it) recording.
    void OpenEveryWindowBeside(CMonitorControlDlg& control, CMonitorStatusDlg*& status,
                               CGraphMonitorDlg*& graph) {
        ASSERT_TRUE(user_input::Click(*control.ShowStatusButton()));
        status = user_input::WaitForWindowOf<CMonitorStatusDlg>("the status window");
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(user_input::Click(*status->FindWindow(XRCID("IDC_START"))));
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
        graph = user_input::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(user_input::ClickTool(*graph->Toolbar(), CommandWindowId(trend::Start)));
        ASSERT_TRUE(PumpUntil([&] {
            return graph->IsRecording() && status->StatusPanel()->IsPolling() &&
                   status->TerminalPanel()->IsPolling();
        }));
    }
    // After a failure stopped them, the status window's 启动 clicked and,
    // once the user sees it poll, the graph's Start: the status window's Start
    // may wait for the run the failure ended to finish, and a click made in
    // that wait is dropped.
    void StartStatusThenGraph(CMonitorStatusDlg& status, CGraphMonitorDlg& graph) {
        ASSERT_TRUE(user_input::Click(*status.FindWindow(XRCID("IDC_START"))));
        ASSERT_TRUE(PumpUntil([&] { return status.TerminalPanel()->IsPolling(); }));
        ASSERT_TRUE(user_input::ClickTool(*graph.Toolbar(), CommandWindowId(trend::Start)));
    }
    // Monitor control opened from its command, the status window and the
    // graph monitor beside it as OpenEveryWindowBeside opens them; `act`
    // works the three, then control is closed.
    void WithEveryWindow(
        const std::function<void(CMonitorControlDlg&, CMonitorStatusDlg&, CGraphMonitorDlg&)>& act) {
        RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& control) {
            CMonitorStatusDlg* status = nullptr;
            CGraphMonitorDlg* graph = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenEveryWindowBeside(control, status, graph));
            act(control, *status, *graph);
        });
    }
    // How a STOP meets a drive falling silent: every reply `slowMs` late,
    // the time-out `timeoutMs` from STOP's click, and the poll whose reply
    // the drive holds while STOP is clicked (its first register).
    struct SilentStop {
        int slowMs;
        int timeoutMs;
        int heldRead;
    };
    // STOP clicked in monitor control while the drive holds the reply to a
    // poll, the drive then silent: one box (answered, its picture `shot`),
    // every window beside control stopped and offering Start again, and
    // nothing asked of the drive after the held poll but STOP's reads of
    // the word. The drive answers promptly again after it.
    void StopAsTheDriveFallsSilent(CMonitorControlDlg& control, CMonitorStatusDlg& status,
                                   CGraphMonitorDlg& graph, const SilentStop& c, const std::string& shot) {
        using live_presses::kControlWord;
        using live_presses::ReadFrom;
        const size_t boxes = s.dialogs.texts.size();
        // Monitor control, a modal window, is one of them.
        const size_t open = s.dialogs.Open();
        const std::vector<uint16_t> writes = live_presses::WritesTo(sim, kControlWord);
        s.dialogs.Expect(PressButton(wxID_CANCEL, shot));
        sim.SetReplyDelay(std::chrono::milliseconds(c.slowMs));
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply,
                         .when = [&](const auto& request) { return ReadFrom(request) == c.heldRead; }});
        ASSERT_TRUE(PumpUntil([&] { return sim.HoldsAReply(); }));
        // The held poll is the last request logged: the line is its own.
        const size_t held = sim.RequestLog().size();
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        user_input::HandleEventsSent();
        s.App().Transport().SetReplyTimeout(static_cast<uint32_t>(c.timeoutMs));
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(PumpUntil([&] {
            // The box answered and closed: a press before then meets the box.
            return s.dialogs.texts.size() > boxes && s.dialogs.Pending() == 0u && s.dialogs.Open() == open &&
                   control.PollFailed() && !status.StatusPanel()->IsPolling() &&
                   !status.TerminalPanel()->IsPolling() && !graph.IsRecording();
        })) << "every window stopped";
        // The windows left open say that they no longer watch: Start is
        // offered again in the status window and on the graph's toolbar.
        EXPECT_TRUE(status.FindWindow(XRCID("IDC_START"))->IsEnabled());
        EXPECT_FALSE(status.FindWindow(XRCID("IDC_STOP"))->IsEnabled());
        EXPECT_TRUE(graph.Toolbar()->GetToolEnabled(CommandWindowId(trend::Start)));
        EXPECT_FALSE(graph.Toolbar()->GetToolToggled(CommandWindowId(trend::Start)));
        // The drive, busy with the held reply, takes the requests behind
        // it once it has let it go, in the order they came.
        sim.ReleaseReply();
        const auto readsOfTheWord = [&] {
            const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
            return std::count_if(log.begin() + static_cast<std::ptrdiff_t>(held), log.end(),
                                 [](const auto& request) { return ReadFrom(request.bytes) == kControlWord; });
        };
        ASSERT_TRUE(PumpUntil([&] { return readsOfTheWord() >= 2; })) << "STOP's reads";
        s.Pump(20);
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        const std::vector<drivesim::LoggedRequest> after(log.begin() + static_cast<std::ptrdiff_t>(held),
                                                         log.end());
        EXPECT_TRUE(std::all_of(after.begin(), after.end(),
                                [](const auto& request) { return ReadFrom(request.bytes) == kControlWord; }))
            << "a window asked the silent drive after STOP found it silent: "
            << live_presses::Described(after);
        EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), writes) << "STOP wrote nothing";
        sim.ClearFaults();
        sim.SetReplyDelay(std::chrono::milliseconds(0));
    }
    // The one box of a STOP that found the drive silent, the `n`th told.
    void ExpectOneSilentStopBox(size_t n) {
        ASSERT_EQ(s.dialogs.texts.size(), n + 1) << testing::PrintToString(s.dialogs.texts);
        const std::string& told = s.dialogs.texts[n];
        EXPECT_EQ(told.rfind(LoadString(61588), 0), 0u) << told;
        EXPECT_NE(told.find(LoadString(kStrStopNotConfirmed)), std::string::npos) << told;
        EXPECT_EQ(s.dialogs.Pending(), 0u);
    }
    // The requests the drive has taken, once it has taken every one sent so
    // far: a busy machine may let the drive read a request the link gave up
    // on (the failure's own) only after the failure's box has come.
    size_t RequestsTakenSoFar() {
        EXPECT_TRUE(sim.WaitUntilDealtWithAllSent(kReplyPatienceMs));
        return sim.RequestLog().size();
    }
    // The drive's log holds no request after its first `logged` ones (those
    // up to a failure).
    void ExpectNothingAskedAfter(size_t logged) {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        EXPECT_EQ(log.size(), logged)
            << "asked after the failure: "
            << live_presses::Described(
                   {log.begin() + static_cast<std::ptrdiff_t>(std::min(logged, log.size())), log.end()});
    }
    std::string Caption(wxWindow* dialog, const char* name) {
        return Std(dialog->FindWindow(XRCID(name))->GetLabel());
    }

    // The test has the drive refuse requests of its own.
    bool refusalsInjected = false;
    GuiSession s;
    drivesim::DriveSim sim;
};

TEST_P(LiveWindows, ControlRunsTheDriveAndStatusShowsItBeside) {
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); }))
            << "polled: S1 off";
        Press(&dlg, "IDC_S1");
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61684); }));
        EXPECT_EQ(sim.GetRegister(0x2522), 0x01);
        Press(&dlg, "IDC_RUN");
        ASSERT_TRUE(PumpUntil([&] { return (sim.GetRegister(0x2520) & 1) == 1; }));

        Press(&dlg, "IDC_SHOW_STATUS");
        CMonitorStatusDlg* status = dlg.StatusDialog();
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->IsShown());
        EXPECT_FALSE(status->ShowControlButton()->IsEnabled());
        const int right = dlg.GetScreenRect().GetRight() + 1;
        const int fitted = wxDisplay(0u).GetClientArea().GetRight() + 1 - status->GetSize().GetWidth();
        EXPECT_EQ(status->GetScreenPosition().x, std::min(right, fitted)) << "beside, kept on the screen";
        EXPECT_EQ(status->GetScreenPosition().y, dlg.GetScreenPosition().y);
        Press(status, "IDC_START");
        ASSERT_TRUE(PumpUntil(
            [&] { return status->StatusPanel()->Picture()->Frame().BitmapAt(154, 78).has_value(); }));
        EXPECT_EQ(status->StatusPanel()->Picture()->Frame().BitmapAt(154, 78), kBmpLampRed) << "the run lamp";
        Screenshot("LiveWindows.control-and-status", status);
        ASSERT_TRUE(PumpUntil([&] {
            return status->TerminalPanel()->Picture()->Frame().BitmapAt(303, 320).has_value();
        })) << "the S1 lamp";

        Type(&dlg, "IDC_FREQUENCY", "50.5");
        Press(&dlg, "IDC_SET_FREQUENCY");
        const uint16_t expected = *FrequencyRegisterValue("50.5", sim.GetRegister(0x0102));
        ASSERT_TRUE(PumpUntil([&] { return sim.GetRegister(0x2502) == expected; }));
        Press(&dlg, "IDC_SHOW_STATUS");
        EXPECT_EQ(dlg.StatusDialog(), status) << "shown again, not made again";
        Screenshot("LiveWindows.monitor-control", &dlg);
    });
}

// A frequency typed and Set, then RUN, clicked through the X server while
// the drive refuses each write: each refusal is told as the drive's, the
// drive keeps what it held and the window goes on polling.
TEST_P(LiveWindows, ControlWritesTheDriveRefusesAreToldByItsRefusal) {
    refusalsInjected = true;
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); })) << "polled";
        auto* frequency = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(XRCID("IDC_FREQUENCY")));
        ASSERT_NE(frequency, nullptr);
        ASSERT_TRUE(user_input::TypeInto(*frequency, "50.5"));
        const RefusedClick cases[] = {
            {"IDC_SET_FREQUENCY", kRegFrequencyCommand, 4, "Station Num 1 \nDATA Over Range"},
            {"IDC_RUN", kRegControlWord, 2, "Station Num 1 \nAddress Error "},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.button);
            const size_t told = s.dialogs.texts.size();
            const uint16_t held = sim.GetRegister(c.reg);
            sim.InjectFault(RefusedWriteOf(c.reg, c.code));
            s.dialogs.Expect(PressKey(WXK_RETURN, "LiveWindows.control-write-refused"));
            ASSERT_TRUE(user_input::Click(*dlg.FindWindow(XRCID(c.button))));
            ASSERT_TRUE(
                user_input::WaitFor([&] { return s.dialogs.texts.size() > told && s.dialogs.Pending() == 0; },
                                    "the refusal's box, answered"));
            EXPECT_EQ(s.dialogs.texts.back(), c.told);
            EXPECT_EQ(sim.GetRegister(c.reg), held) << "the drive kept what it held";
            const auto polled = ReadsOf(sim, 0x2501);
            EXPECT_TRUE(PumpUntil([&] { return ReadsOf(sim, 0x2501) > polled + 2; })) << "the polling ended";
            sim.ClearFaults();
        }
    });
}

// What the user types is what the drive gets. A key the frequency field
// refuses changes nothing, so the next key, typed through the X server over
// the whole text chosen, replaces it; Set writes that value.
TEST_P(LiveWindows, ControlKeysTheFieldRefusesKeepTheChosenText) {
    sim.SetRegister(kRegFrequencyCommand, 0);
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); })) << "polled";
        wxTextCtrl* frequency = XRCCTRL(dlg, "IDC_FREQUENCY", wxTextCtrl);
        ASSERT_NE(frequency, nullptr);
        const struct {
            const char* before;
            const char* keys;  // the first refused: no minus, no point first
            const char* after;
        } cases[] = {{"12.5", "-3", "3"}, {"10", ".5", "5"}, {"1", "-2", "2"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.before) + ", all chosen, then " + c.keys);
            ASSERT_TRUE(user_input::TypeInto(*frequency, c.before));
            ASSERT_TRUE(user_input::PressKey(dlg, 'A', wxMOD_CONTROL));
            ASSERT_TRUE(user_input::TypeText(dlg, c.keys));
            EXPECT_TRUE(user_input::WaitFor([&] { return Std(frequency->GetValue()) == c.after; },
                                            "the keys typed over the chosen text"))
                << "the field holds " << Std(frequency->GetValue());
            ASSERT_TRUE(user_input::Click(*dlg.FindWindow(XRCID("IDC_SET_FREQUENCY"))));
            const uint16_t expected = *FrequencyRegisterValue(c.after, sim.GetRegister(0x0102));
            EXPECT_TRUE(PumpUntil([&] { return sim.GetRegister(kRegFrequencyCommand) == expected; }))
                << "the drive holds " << sim.GetRegister(kRegFrequencyCommand);
        }
    });
}

// A field left empty is no value: Set writes nothing (the drive's log holds
// no write of its register), says that the field is empty (the outputs as
// the frequency: an empty field is not a value out of range), and the
// polling goes on.
TEST_P(LiveWindows, ControlWritesNothingForAnEmptyField) {
    // A lower frequency limit of 0: the empty text taken for 0 would be written.
    sim.SetRegister(0x000D, 0);
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); })) << "polled";
        const struct {
            const char* edit;
            const char* button;
            uint16_t reg;
        } cases[] = {{"IDC_FREQUENCY", "IDC_SET_FREQUENCY", kRegFrequencyCommand},
                     {"IDC_AO1", "IDC_SET_AO1", kRegAnalogOutput1},
                     {"IDC_AO2", "IDC_SET_AO2", kRegAnalogOutput2},
                     {"IDC_DO", "IDC_SET_DO", kRegDigitalOutputs}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.edit);
            wxTextCtrl* edit = XRCCTRL(dlg, c.edit, wxTextCtrl);
            ASSERT_NE(edit, nullptr);
            // Something typed, then taken out again as a user does.
            ASSERT_TRUE(user_input::TypeInto(*edit, "1"));
            ASSERT_TRUE(user_input::PressKey(dlg, 'A', wxMOD_CONTROL));
            ASSERT_TRUE(user_input::PressKey(dlg, WXK_BACK));
            ASSERT_TRUE(user_input::WaitFor([&] { return edit->IsEmpty(); }, "the field emptied"));
            sim.ClearLog();
            const size_t told = s.dialogs.texts.size();
            s.dialogs.Expect(PressKey(
                WXK_RETURN, std::string("LiveWindows.empty-") + c.edit + "-" + user_input::ScreenSizeText()));
            ASSERT_TRUE(user_input::Click(*dlg.FindWindow(XRCID(c.button))));
            ASSERT_TRUE(
                user_input::WaitFor([&] { return s.dialogs.texts.size() > told && s.dialogs.Pending() == 0; },
                                    "the box, answered"));
            EXPECT_EQ(s.dialogs.texts.back(), LoadString(kStrFieldEmpty));
            const auto polled = ReadsOf(sim, 0x2501);
            EXPECT_TRUE(PumpUntil([&] { return ReadsOf(sim, 0x2501) > polled + 2; }))
                << "the polling goes on";
            EXPECT_EQ(WritesOf(sim, c.reg), 0) << "nothing was written";
        }
    });
}

TEST_P(LiveWindows, StatusPanelsShowTheirStationsOnTabs) {
    sim.SetRegisters(0x2520, {0x0002, 3, 0x0021, 5000, 2500});
    RunLive<CMonitorStatusDlg>(cmd::MonitorStatus, [&](CMonitorStatusDlg& dlg) {
        for (CLampPanel* panel :
             {static_cast<CLampPanel*>(dlg.StatusPanel()), static_cast<CLampPanel*>(dlg.TerminalPanel())}) {
            EXPECT_NE(panel->FindWindow(XRCID(CLampPanel::kStationControl)), nullptr);
        }
        Press(&dlg, "IDC_START");
        const PictureFrame* frame = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            frame = &dlg.StatusPanel()->Picture()->Frame();
            return frame->BitmapAt(154, 102) == kBmpLampRed;
        }));
        EXPECT_EQ(frame->BitmapAt(154, 78), std::nullopt);
        Screenshot("LiveWindows.status-panel", &dlg);
        auto* tabs = dynamic_cast<wxNotebook*>(dlg.FindWindow(XRCID("IDC_PANELS")));
        ASSERT_NE(tabs, nullptr);
        tabs->SetSelection(1);
        ASSERT_TRUE(PumpUntil(
            [&] { return dlg.TerminalPanel()->Picture()->Frame().BitmapAt(453, 320).has_value(); }));
        Screenshot("LiveWindows.terminal-panel", &dlg);
        Press(&dlg, "IDC_STOP");
        EXPECT_EQ(dlg.StatusPanel()->Picture()->Frame().BitmapAt(154, 102), std::nullopt)
            << "lamps go with Stop";
        // Escape in a panel does nothing; in the dialog it closes it.
        PressEscapeOn(dlg.TerminalPanel()->Picture());
        EXPECT_TRUE(dlg.IsModal());
        PressEscapeOn(&dlg);
        EXPECT_FALSE(dlg.IsModal());
    });
}

TEST_P(LiveWindows, KeypadRunsTheDriveAndSetsItsFrequency) {
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(0x2502, 0);
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return dlg.State().commRun && dlg.FrequencyEdit()->IsEnabled(); }));
        // The picture and the field sit in the places the resource keeps for
        // them, once the window manager has placed the dialog.
        for (wxWindow* placed :
             {static_cast<wxWindow*>(dlg.Picture()), static_cast<wxWindow*>(dlg.FrequencyEdit())}) {
            EXPECT_TRUE(PumpUntil([&] {
                return placed->IsShownOnScreen() && dlg.GetScreenRect().Contains(placed->GetScreenRect());
            })) << "on screen inside the dialog";
        }
        EXPECT_EQ(dlg.Picture()->GetSize(), wxSize(500, 471));
        dlg.FrequencyEdit()->SetFocus();
        dlg.FrequencyEdit()->SetValue("12.5");
        wxCommandEvent enter(wxEVT_TEXT_ENTER, dlg.FrequencyEdit()->GetId());
        enter.SetEventObject(dlg.FrequencyEdit());
        dlg.FrequencyEdit()->ProcessWindowEvent(enter);
        const uint16_t expected = *FrequencyRegisterValue("12.5", sim.GetRegister(0x0102));
        ASSERT_TRUE(PumpUntil([&] { return sim.GetRegister(0x2502) == expected; }));

        ClickAt(dlg.Picture(), 43, 376);
        s.Pump();
        EXPECT_EQ(sim.GetRegister(0x2520) & 1, 0) << "left of the RUN key";
        ClickAt(dlg.Picture(), 44, 376);
        ASSERT_TRUE(PumpUntil([&] { return dlg.State().block[4] > 0; })) << "the output frequency moves";
        ClickAt(dlg.Picture(), 200, 260);  // UP
        EXPECT_EQ(dlg.DisplayChoice()->GetSelection(), 1);
        EXPECT_FALSE(dlg.FrequencyEdit()->IsEnabled()) << "only with item 0 on the display";
        s.Pump();
        Screenshot("LiveWindows.keypad", &dlg);
    });
}

// FREQ.SET emptied and Return pressed through the X server: nothing goes to
// the drive, and the keypad says what is missing.
TEST_P(LiveWindows, KeypadWritesNothingForAnEmptyFrequency) {
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(0x000D, 0);  // a lower limit of 0, which an empty text taken for 0 would meet
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return dlg.State().commRun && dlg.FrequencyEdit()->IsEnabled(); }));
        ASSERT_TRUE(user_input::TypeInto(*dlg.FrequencyEdit(), "1"));
        ASSERT_TRUE(user_input::PressKey(dlg, 'A', wxMOD_CONTROL));
        ASSERT_TRUE(user_input::PressKey(dlg, WXK_BACK));
        ASSERT_TRUE(user_input::WaitFor([&] { return dlg.FrequencyEdit()->IsEmpty(); }, "the field emptied"));
        sim.ClearLog();
        const size_t told = s.dialogs.texts.size();
        s.dialogs.Expect(PressKey(WXK_RETURN, "LiveWindows.keypad-empty-" + user_input::ScreenSizeText()));
        ASSERT_TRUE(user_input::PressKey(dlg, WXK_RETURN));
        ASSERT_TRUE(user_input::WaitFor(
            [&] { return s.dialogs.texts.size() > told && s.dialogs.Pending() == 0; }, "the box, answered"));
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(kStrFieldEmpty));
        const auto polled = ReadsOf(sim, 0x0002);
        EXPECT_TRUE(PumpUntil([&] { return ReadsOf(sim, 0x0002) > polled + 2; })) << "the polling goes on";
        EXPECT_EQ(WritesOf(sim, kRegFrequencyCommand), 0) << "nothing was written";
    });
}

// The line repeats every reply while the user enters a frequency in FREQ.SET:
// the link cannot prove what the keypad's poll read, so it refuses the write,
// and the keypad says in a box above it that nothing was written.
TEST_P(LiveWindows, KeypadTellsAFrequencyWriteTheLinkRefused) {
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(0x2502, 0);
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return dlg.FrequencyEdit()->IsEnabled(); }));
        sim.InjectFault({.kind = drivesim::FaultKind::RepeatReply, .times = -1});
        // A poll meets the repeated replies before the frequency is entered.
        sim.ClearLog();
        ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= 3; }));
        ASSERT_TRUE(user_input::TypeInto(*dlg.FrequencyEdit(), "12.5"));
        s.dialogs.Expect(PressKey(WXK_RETURN, "LiveWindows.keypad-write-refused"));
        ASSERT_TRUE(user_input::PressKey(dlg, WXK_RETURN));
        ASSERT_TRUE(user_input::WaitFor([&] { return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0; },
                                        "the refusal's box, answered"));
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(62371));
        EXPECT_EQ(sim.GetRegister(0x2502), 0) << "nothing was written";
        sim.ClearFaults();
    });
}

// The drive falls silent while the keypad polls: the poll stops with the
// time-out's message, and a frequency entered then in FREQ.SET, whose
// closing read gets no answer either, is told as a write that failed, not
// as values in doubt; nothing was written.
TEST_P(LiveWindows, KeypadTellsAFrequencyWriteAfterATimeOutAsAFailure) {
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(0x2502, 0);
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return dlg.FrequencyEdit()->IsEnabled(); }));
        s.dialogs.Expect(AnswerErrorDialog());
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(PumpUntil([&] { return s.dialogs.Pending() == 0u; }));
        ASSERT_FALSE(s.dialogs.texts.empty());
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(61588)) << "the poll's time-out";
        const size_t told = s.dialogs.texts.size();
        ASSERT_TRUE(user_input::TypeInto(*dlg.FrequencyEdit(), "12.5"));
        s.dialogs.Expect(PressKey(WXK_RETURN, "LiveWindows.keypad-write-timed-out"));
        ASSERT_TRUE(user_input::PressKey(dlg, WXK_RETURN));
        ASSERT_TRUE(
            user_input::WaitFor([&] { return s.dialogs.texts.size() > told && s.dialogs.Pending() == 0; },
                                "the failure's box, answered"));
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(61810)) << "the frequency could not be written";
        EXPECT_EQ(sim.GetRegister(0x2502), 0) << "nothing was written";
        sim.ClearFaults();
    });
}

TEST_P(LiveWindows, RunIsRefusedWithoutCommunicationRun) {
    sim.SetRegisters(0x0002, {0, 0, 0, 0, 0});
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= 10; }));
        sim.ClearLog();
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        dlg.PressKey(kKeyRun);
        ASSERT_FALSE(s.dialogs.texts.empty());
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(61809));
        s.Pump();
        EXPECT_EQ(sim.GetRegister(0x2501), 0) << "nothing written";
    });
}

TEST_P(LiveWindows, ASilentDriveStopsPollingWithOneMessage) {
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= 4; }));
        s.dialogs.Expect(AnswerErrorDialog());
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(PumpUntil([&] { return dlg.PollFailed(); }));
        s.Pump(20);
        EXPECT_EQ(s.dialogs.Pending(), 0u);
        ASSERT_FALSE(s.dialogs.texts.empty());
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(61588));
        sim.ClearFaults();
        sim.ClearLog();
        Press(&dlg, "IDC_S2");  // the buttons keep working
        ASSERT_TRUE(PumpUntil([&] { return sim.GetRegister(0x2522) == 0x02; }));
        // The word's read, its closing read and the write: no poll after the failure.
        EXPECT_EQ(sim.RequestLog().size(), 3u) << "no poll after the failure";
    });
}

TEST_P(LiveWindows, ASlowDriveLeavesTheWindowResponsive) {
    s.App().Transport().SetReplyTimeout(1000);
    sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = 300, .times = -1});
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= 2; }));
        // The press returns at once: the write waits for its turn on the worker.
        Press(&dlg, "IDC_S3");
        EXPECT_EQ(sim.GetRegister(0x2522) & 0x04, 0);
        dlg.Refresh();
        s.Pump();
        ASSERT_TRUE(PumpUntil([&] { return (sim.GetRegister(0x2522) & 0x04) != 0; }));
        EXPECT_FALSE(dlg.PollFailed());
        sim.ClearFaults();
    });
}

// One silent reply is a failure of the line: both panels stop with one
// message, and Start and Stop tell on each tab that its panel no longer
// polls, as after Stop; Start sets both going again.
TEST_P(LiveWindows, ASilentReplyStopsBothPanelsWithOneMessage) {
    RunLive<CMonitorStatusDlg>(cmd::MonitorStatus, [&](CMonitorStatusDlg& dlg) {
        Press(&dlg, "IDC_START");
        ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= 3; }));
        s.dialogs.Expect(AnswerErrorDialog());
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence});
        ASSERT_TRUE(PumpUntil([&] { return s.dialogs.Pending() == 0u; }));
        EXPECT_FALSE(dlg.StatusPanel()->IsPolling());
        EXPECT_FALSE(dlg.TerminalPanel()->IsPolling());
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(61588));

        auto* tabs = dynamic_cast<wxNotebook*>(dlg.FindWindow(XRCID("IDC_PANELS")));
        auto* start = dynamic_cast<wxButton*>(dlg.FindWindow(XRCID("IDC_START")));
        auto* stop = dynamic_cast<wxButton*>(dlg.FindWindow(XRCID("IDC_STOP")));
        ASSERT_TRUE(tabs && start && stop);
        for (size_t page : {0, 1}) {
            tabs->SetSelection(page);
            EXPECT_TRUE(start->IsEnabled()) << "page " << page;
            EXPECT_FALSE(stop->IsEnabled()) << "page " << page;
        }
        tabs->SetSelection(0);
        ASSERT_TRUE(user_input::Click(*start));
        EXPECT_TRUE(PumpUntil([&] {
            return dlg.StatusPanel()->IsPolling() && dlg.TerminalPanel()->IsPolling();
        })) << "started again";
        EXPECT_FALSE(start->IsEnabled());
        EXPECT_TRUE(stop->IsEnabled());
        ASSERT_TRUE(user_input::Click(*stop));
        EXPECT_TRUE(PumpUntil([&] { return !dlg.StatusPanel()->IsPolling(); }));
        EXPECT_TRUE(start->IsEnabled());
        EXPECT_FALSE(stop->IsEnabled());
    });
}

// The drive falls silent, or stops altogether (its connection gone), while
// the windows opened together poll, the graph monitor opened from monitor
// control among them: every one of them stops, the graph's recording too,
// and the user is told once, whichever window met the failure first.
TEST_P(LiveWindows, ALostDriveIsOneMessageForTheWindowsOpenTogether) {
    const struct {
        const char* what;
        int command;
        bool beside;  // the other live window opened beside it
        bool graph;   // the graph monitor opened from monitor control, recording
        bool killed;  // the drive stops altogether, else it falls silent
    } cases[] = {{"status", cmd::MonitorStatus, false, false, false},
                 {"control", cmd::MonitorControl, false, false, false},
                 {"keypad", cmd::KeyPad, false, false, false},
                 {"control-with-status", cmd::MonitorControl, true, false, false},
                 {"status-with-control", cmd::MonitorStatus, true, false, false},
                 {"control-with-graph", cmd::MonitorControl, false, true, false},
                 {"control-with-status-and-graph", cmd::MonitorControl, true, true, false},
                 {"status-with-control-and-graph", cmd::MonitorStatus, true, true, false},
                 {"control-with-graph-killed", cmd::MonitorControl, false, true, true},
                 {"control-with-status-and-graph-killed", cmd::MonitorControl, true, true, true}};
    bool driveStopped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        if (driveStopped) {
            // The drive that stopped runs again, on a new port, linked anew.
            s.App().Transport().Close();
            ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
            driveStopped = false;
        }
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        s.dialogs.texts.clear();
        RunLive<wxDialog>(c.command, [&](wxDialog& dlg) {
            auto* control = dynamic_cast<CMonitorControlDlg*>(&dlg);
            auto* status = dynamic_cast<CMonitorStatusDlg*>(&dlg);
            auto* keypad = dynamic_cast<CKeyPadDlg*>(&dlg);
            if (c.beside && control) {
                ASSERT_TRUE(user_input::Click(*control->ShowStatusButton()));
                status = user_input::WaitForWindowOf<CMonitorStatusDlg>("the status window");
                ASSERT_NE(status, nullptr);
            } else if (c.beside && status) {
                ASSERT_TRUE(user_input::Click(*status->ShowControlButton()));
                control = user_input::WaitForWindowOf<CMonitorControlDlg>("the control window");
                ASSERT_NE(control, nullptr);
            }
            if (status) {
                ASSERT_TRUE(user_input::Click(*status->FindWindow(XRCID("IDC_START"))));
                ASSERT_TRUE(PumpUntil([&] { return status->TerminalPanel()->IsPolling(); }));
            }
            CGraphMonitorDlg* graph = nullptr;
            if (c.graph) {
                ASSERT_NE(control, nullptr);
                ASSERT_TRUE(
                    user_input::Click(*control->FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
                graph = user_input::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
                ASSERT_NE(graph, nullptr);
                ASSERT_TRUE(user_input::ClickTool(*graph->Toolbar(), CommandWindowId(trend::Start)));
                ASSERT_TRUE(PumpUntil([&] { return graph->IsRecording(); }));
            }
            const size_t before = sim.RequestLog().size();
            ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= before + 3; }));
            const wxRect screen = wxDisplay(0u).GetGeometry();
            s.dialogs.Expect(PressButton(wxID_CANCEL, std::string("q730-drive-lost-") + c.what + "-" +
                                                          std::to_string(screen.width) + "x" +
                                                          std::to_string(screen.height)));
            s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
            if (c.killed) {
                sim.Stop();
                driveStopped = true;
            } else {
                sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
            }
            ASSERT_TRUE(PumpUntil([&] { return s.dialogs.Pending() == 0u; }));
            // Every window of the group has stopped: none meets the failure
            // again to tell it a second time.
            EXPECT_TRUE(PumpUntil([&] { return graph == nullptr || !graph->IsRecording(); }));
            s.Pump();
            if (control) {
                EXPECT_TRUE(control->PollFailed());
            }
            if (keypad) {
                EXPECT_TRUE(keypad->PollFailed());
            }
            if (status) {
                EXPECT_FALSE(status->StatusPanel()->IsPolling() || status->TerminalPanel()->IsPolling());
            }
            // The graph monitor hides on Escape, uncovering the windows under it.
            if (graph) {
                ASSERT_TRUE(user_input::PressEscape(*graph));
                EXPECT_TRUE(PumpUntil([&] { return !graph->IsShown(); }));
            }
        });
        ASSERT_EQ(s.dialogs.texts.size(), 1u) << testing::PrintToString(s.dialogs.texts);
        if (!c.killed) {
            EXPECT_EQ(s.dialogs.texts[0], LoadString(61588));
        }
        EXPECT_EQ(s.dialogs.Pending(), 0u);
    }
    sim.ClearFaults();
}

// Presses while a command is under way, on a line whose replies come
// 300 ms late: repeated presses give one write; STOP goes next and a RUN
// not yet sent (waiting, or between its read and its write) does not go
// out, which a box tells after STOP; a second STOP while the first is under
// way adds nothing.
TEST_P(LiveWindows, ControlPressesWhileACommandIsUnderWay) {
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); })) << "polled";
        live_presses::RunPressCases(
            sim, live_presses::ControlPressCases(),
            [&](const std::string& name) {
                wxWindow* button = dlg.FindWindow(XRCID(name.c_str()));
                return button != nullptr && user_input::Click(*button);
            },
            Boxes());
        Screenshot("LiveWindows.monitor-control-presses", &dlg);
    });
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>(2, LoadString(kStrCommandSuperseded)));
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// RUN clicked on a drive whose reply to RUN's write is spoilt: the link reads
// the word back, as part of the write's own exchange, to learn whether the
// drive took it, and STOP is clicked while the drive holds that read's reply.
// A stop goes ahead at an exchange boundary, never between a write and its
// read-back, but ahead of the read that would prove the read-back: STOP goes
// next and stops the drive, as the drive's log shows (RUN's write, then
// STOP's), and a box after it says that RUN may have reached the drive. No
// box says that RUN was not sent.
TEST_P(LiveWindows, AStopClickedDuringTheReadBackOfARunGoesNextAndNothingIsMisTold) {
    using live_presses::kControlWord;
    sim.SetRegister(kControlWord, 0);
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); })) << "polled";
        sim.ClearLog();
        sim.InjectFault(
            {.kind = drivesim::FaultKind::BadCrc, .when = [](const std::vector<uint8_t>& request) {
                 return request.size() == 8 && request[1] == 0x06 && (request[5] & 1) == 1;
             }});
        sim.InjectFault(
            {.kind = drivesim::FaultKind::HoldReply, .when = [](const std::vector<uint8_t>& request) {
                 return live_presses::ReadFrom(request) == kControlWord;
             }});
        s.dialogs.Expect(PressButton(wxID_OK, "LiveWindows.run-told-after-stop"));
        ASSERT_TRUE(user_input::Click(*dlg.FindWindow(XRCID("IDC_RUN"))));
        ASSERT_TRUE(PumpUntil([&] { return sim.HoldsAReply(); })) << "RUN's read-back held";
        ASSERT_TRUE(user_input::Click(*dlg.FindWindow(XRCID("IDC_STOP"))));
        user_input::HandleEventsSent();
        sim.ReleaseReply();
        ASSERT_TRUE(PumpUntil([&] { return live_presses::WritesTo(sim, kControlWord).size() == 2; }))
            << "STOP's write";
        // Two requests after STOP's write (its closing read, then a poll): by
        // then any box of RUN or STOP is up.
        ASSERT_TRUE(PumpUntil([&] {
            const auto log = sim.RequestLog();
            const auto stop = std::find_if(log.rbegin(), log.rend(), [](const auto& request) {
                const auto& b = request.bytes;
                return b.size() == 8 && b[1] == 0x06 && (b[2] << 8 | b[3]) == kControlWord &&
                       (b[4] << 8 | b[5]) == 0;
            });
            return stop != log.rend() && stop - log.rbegin() >= 2 && s.dialogs.Pending() == 0u;
        })) << "polled after STOP, RUN told";
    });
    EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 0) << "stopped";
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{LoadString(kStrCommandMaybeSentBeforeStop)});
    sim.ClearFaults();
}

// The keypad: Return pressed thrice in FREQ.SET writes the frequency once;
// the STOP key after a RUN that waits leaves RUN unsent, and a box says so.
TEST_P(LiveWindows, KeypadPressesWhileACommandIsUnderWay) {
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(0x2502, 0);
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& dlg) {
        ASSERT_TRUE(PumpUntil([&] { return dlg.State().commRun && dlg.FrequencyEdit()->IsEnabled(); }));
        ASSERT_TRUE(user_input::TypeInto(*dlg.FrequencyEdit(), "12.5"));
        const uint16_t frequency = *FrequencyRegisterValue("12.5", sim.GetRegister(0x0102));
        live_presses::RunPressCases(
            sim,
            {{"Return thrice", true, {"Return", "Return", "Return"}, live_presses::kFrequency, {frequency}},
             {"RUN waiting, STOP", true, {"RUN", "STOP"}, live_presses::kControlWord, {}, true}},
            [&](const std::string& name) {
                if (name == "Return") return user_input::PressKey(dlg, WXK_RETURN);
                const wxPoint key = name == "RUN" ? wxPoint(96, 399) : wxPoint(213, 399);
                return user_input::ClickAt(*dlg.Picture(), key);
            },
            Boxes());
        EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 0) << "stopped";
        Screenshot("LiveWindows.keypad-presses", &dlg);
    });
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{LoadString(kStrCommandSuperseded)});
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// A press in a live window on a drive that falls silent while no poll is in
// flight: the press's own exchange meets the silence, before anything of it
// went out, at its write, or (STOP) at the read after its write that checks
// that the drive holds it. The window stops polling as after a failed poll,
// and the user is told once: the time-out and, when nothing went out, that
// the command pressed was not sent; for a STOP, that it was sent when the
// drive answered its write, and that the drive may still run.
TEST_P(LiveWindows, APressOnADriveThatFellSilentIsOneMessage) {
    using live_presses::kControlWord;
    using live_presses::ReadFrom;
    // The last read of each window's tick: the control word's, the keypad's
    // last extra register.
    const live_presses::RequestPick controlTickEnd = [](const auto& r) {
        return ReadFrom(r) == kControlWord;
    };
    const live_presses::RequestPick keypadTickEnd = [](const auto& r) { return ReadFrom(r) == 0x0C27; };
    const struct {
        const char* what;
        int command;
        // A button of monitor control; RUN, STOP or Return in FREQ.SET of the keypad.
        const char* press;
        bool running;             // the drive runs before the press
        bool fromWrite;           // the drive falls silent at the press's write, else at its first exchange
        bool afterWrite = false;  // with fromWrite: at the request after the write, which is answered
    } cases[] = {{"control-RUN", cmd::MonitorControl, "IDC_RUN", false, false},
                 {"control-STOP", cmd::MonitorControl, "IDC_STOP", true, false},
                 {"control-frequency", cmd::MonitorControl, "IDC_SET_FREQUENCY", false, false},
                 {"control-RUN-written", cmd::MonitorControl, "IDC_RUN", false, true},
                 {"control-STOP-written", cmd::MonitorControl, "IDC_STOP", true, true},
                 {"control-STOP-answered", cmd::MonitorControl, "IDC_STOP", true, true, true},
                 {"keypad-RUN", cmd::KeyPad, "RUN", false, false},
                 {"keypad-STOP", cmd::KeyPad, "STOP", true, false},
                 {"keypad-FREQ.SET", cmd::KeyPad, "Return", false, false},
                 {"keypad-RUN-written", cmd::KeyPad, "RUN", false, true},
                 {"keypad-FREQ.SET-written", cmd::KeyPad, "Return", false, true}};
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.SetRegister(kControlWord, c.running ? 1 : 0);
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        s.dialogs.texts.clear();
        const std::string press = c.press;
        RunLive<wxDialog>(c.command, [&](wxDialog& dlg) {
            auto* control = dynamic_cast<CMonitorControlDlg*>(&dlg);
            auto* keypad = dynamic_cast<CKeyPadDlg*>(&dlg);
            ASSERT_TRUE(PumpUntil([&] {
                return keypad ? keypad->State().commRun && keypad->FrequencyEdit()->IsEnabled()
                              : Caption(control, "IDC_S1") == LoadString(61685);
            })) << "polled";
            if (press == "Return" || press == "IDC_SET_FREQUENCY") {
                wxTextCtrl* field =
                    keypad ? keypad->FrequencyEdit() : XRCCTRL(dlg, "IDC_FREQUENCY", wxTextCtrl);
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(user_input::TypeInto(*field, "12.5"));
            }
            s.dialogs.Expect(PressButton(wxID_CANCEL, std::string("q730-press-on-a-silent-drive-") + c.what));
            ASSERT_TRUE(live_presses::PressOnADriveFallingSilent(
                sim, keypad ? keypadTickEnd : controlTickEnd, c.fromWrite,
                [&] { s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs); },
                [&] {
                    return live_presses::PressByName(dlg, keypad ? keypad->Picture() : nullptr,
                                                     {wxPoint(96, 399), wxPoint(213, 399)}, press);
                },
                c.afterWrite));
            // The window has stopped polling and every box has been answered.
            ASSERT_TRUE(PumpUntil([&] {
                return (keypad ? keypad->PollFailed() : control->PollFailed()) && !s.dialogs.texts.empty() &&
                       s.dialogs.Pending() == 0u;
            }));
            s.Pump(20);
        });
        ASSERT_EQ(s.dialogs.texts.size(), 1u) << testing::PrintToString(s.dialogs.texts);
        const std::string& told = s.dialogs.texts[0];
        EXPECT_EQ(told.rfind(LoadString(61588), 0), 0u) << told;
        // A STOP that met the silent drive may have left it running, whatever of it went out.
        const bool stop = std::string(c.press).find("STOP") != std::string::npos;
        EXPECT_EQ(told.find(LoadString(kStrCommandNotSent)) != std::string::npos, !stop && !c.fromWrite)
            << told;
        EXPECT_EQ(told.find(LoadString(kStrStopNotConfirmed)) != std::string::npos, stop) << told;
        EXPECT_EQ(told.find(LoadString(kStrStopSentNotChecked)) != std::string::npos, c.afterWrite) << told;
        if (c.afterWrite) {
            EXPECT_EQ(sim.GetRegister(kControlWord), 0) << "STOP's write went in";
        }
        EXPECT_EQ(s.dialogs.Pending(), 0u);
    }
    sim.ClearFaults();
}

// STOP pressed while the windows poll a slow line, the reply to the request
// in flight held by the drive: once that reply comes, STOP's own exchanges
// go next (the word's read and the closing read that proves the reads before
// the write), ahead of the rest of the poll in flight and of every other
// window's poll of the line. So does RUN, or the keypad's RUN key, on a
// stopped drive.
TEST_P(LiveWindows, StopGoesAheadOfThePollsInFlight) {
    using live_presses::kControlWord;
    const struct {
        const char* what;
        int command;
        bool beside;  // the status window opened beside monitor control, polling
        bool run;     // RUN pressed on a stopped drive, not STOP on a running one
    } cases[] = {{"keypad", cmd::KeyPad, false, false},
                 {"control", cmd::MonitorControl, false, false},
                 {"control-with-status", cmd::MonitorControl, true, false},
                 {"keypad RUN", cmd::KeyPad, false, true},
                 {"control RUN", cmd::MonitorControl, false, true},
                 {"control-with-status RUN", cmd::MonitorControl, true, true}};
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.SetRegister(kControlWord, c.run ? 0 : 1);
        RunLive<wxDialog>(c.command, [&](wxDialog& dlg) {
            auto* control = dynamic_cast<CMonitorControlDlg*>(&dlg);
            auto* keypad = dynamic_cast<CKeyPadDlg*>(&dlg);
            ASSERT_NO_FATAL_FAILURE(StartPolling(control, keypad, c.beside));
            const size_t polled = sim.RequestLog().size();
            ASSERT_TRUE(PumpUntil([&] { return sim.RequestLog().size() >= polled + 3; }))
                << "the windows poll";
            const auto ahead = live_presses::RequestsAheadOfStop(
                sim,
                [&] {
                    if (keypad)
                        return user_input::ClickAt(*keypad->Picture(), c.run ? kKeypadRun : kKeypadStop);
                    return user_input::Click(*control->FindWindow(XRCID(c.run ? "IDC_RUN" : "IDC_STOP")));
                },
                kControlWord, c.run ? 1 : 0);
            live_presses::ExpectOnlyTheStopsReadsAhead(ahead);
        });
    }
    EXPECT_TRUE(s.dialogs.texts.empty()) << testing::PrintToString(s.dialogs.texts);
}

// STOP, in monitor control or on the keypad's picture, pressed on a slow line
// (every reply 300 ms late, the time-out 2 s) while the drive holds the reply
// to the poll in flight; the reply to STOP's read of the word then comes so
// late that it passes the link's time-out and the settle after it, and lands
// inside the wait of STOP's next read of the word, in that read's shape.
// STOP goes on: its one write stops the drive, nothing is told, and the
// window polls on. Judged by the drive's register and its log.
TEST_P(LiveWindows, AStopWhoseReadIsAnsweredPastTheSettleStopsTheDrive) {
    using live_presses::kControlWord;
    const struct {
        const char* what;
        int command;
    } cases[] = {{"control", cmd::MonitorControl}, {"keypad", cmd::KeyPad}};
    constexpr int kTimeoutMs = 2000;
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.SetRegister(kControlWord, 1);
        RunLive<wxDialog>(c.command, [&](wxDialog& dlg) {
            auto* control = dynamic_cast<CMonitorControlDlg*>(&dlg);
            auto* keypad = dynamic_cast<CKeyPadDlg*>(&dlg);
            ASSERT_TRUE(PumpUntil([&] { return keypad ? keypad->State().commRun : !control->PollFailed(); }));
            sim.SetReplyDelay(std::chrono::milliseconds(live_presses::kSlowReplyMs));
            s.App().Transport().SetReplyTimeout(kTimeoutMs);
            sim.ClearLog();
            sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
            ASSERT_TRUE(PumpUntil([&] { return sim.HoldsAReply(); }));
            ASSERT_TRUE(keypad ? user_input::ClickAt(*keypad->Picture(), kKeypadStop)
                               : user_input::Click(*control->FindWindow(XRCID("IDC_STOP"))));
            user_input::HandleEventsSent();
            sim.InjectFault({.kind = drivesim::FaultKind::Delay,
                             .delayMs = kTimeoutMs * 5 / 2 - live_presses::kSlowReplyMs,
                             .when = [](const auto& request) {
                                 return live_presses::ReadFrom(request) == kControlWord;
                             }});
            sim.ReleaseReply();
            ASSERT_TRUE(PumpUntil([&] { return !live_presses::WritesTo(sim, kControlWord).empty(); }))
                << "STOP's write";
            EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 0) << "the drive stopped";
            ASSERT_TRUE(PumpUntil([&] { return live_presses::PolledAfterLastWrite(sim, kControlWord); }))
                << "the window polls on";
            EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), std::vector<uint16_t>{0});
            EXPECT_FALSE(keypad ? keypad->PollFailed() : control->PollFailed());
            sim.SetReplyDelay(std::chrono::milliseconds(0));
            s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        });
        EXPECT_TRUE(s.dialogs.texts.empty()) << testing::PrintToString(s.dialogs.texts);
    }
    sim.SetReplyDelay(std::chrono::milliseconds(0));
}

// RUN clicked in monitor control with the status window beside it polling
// and the graph monitor recording; then, while the drive holds the reply to
// a poll (control's own, a status panel's, the graph's), STOP is clicked and the drive
// falls silent: that poll times out, and STOP's reads, which go next, find
// the drive silent too. On a prompt line and on a slow one (every reply
// 300 ms late): the user is told once, that the drive may still run, every
// window has stopped and offers Start again, and the drive's log shows
// nothing asked after the held poll but STOP's reads of the word. The same
// again once the drive answers and the user has started the status window
// and the graph again: a window whose polling the failure ended leaves
// nothing behind that lets STOP's second failure be told twice or the
// windows started again poll the silent drive.
TEST_P(LiveWindows, AStopOnASilentDriveIsOneMessageAndNothingPollsAfter) {
    using live_presses::kControlWord;
    const struct {
        const char* what;
        int slowMs;
        int timeoutMs;
        int heldRead;  // the first register of the poll whose reply is held
        // Once the drive answers again, the status window's panels and the
        // graph's recording are started again (monitor control stopped
        // polling for good at the failure, its buttons work on), and STOP is
        // clicked once more as the drive falls silent.
        bool startedAgain = false;
    } cases[] = {{"prompt, the status panel's poll held", 0, kSilentDriveTimeoutMs, 0x2520},
                 {"slow, the terminal panel's poll held", live_presses::kSlowReplyMs, 1000, 0x2522},
                 {"slow, the graph's poll held", live_presses::kSlowReplyMs, 1000, 0x0C13},
                 {"slow, control's poll held", live_presses::kSlowReplyMs, 1000, kControlWord},
                 {"prompt, the windows started again", 0, kSilentDriveTimeoutMs, 0x2520, true}};
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.ClearLog();
        sim.SetRegister(kControlWord, 0);
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        s.dialogs.texts.clear();
        WithEveryWindow(
            [&](CMonitorControlDlg& control, CMonitorStatusDlg& statusWindow, CGraphMonitorDlg& graphWindow) {
                CMonitorStatusDlg* status = &statusWindow;
                CGraphMonitorDlg* graph = &graphWindow;
                ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_RUN"))));
                ASSERT_TRUE(PumpUntil([&] { return (sim.GetRegister(kControlWord) & 1) == 1; })) << "RUN";
                const std::string shot = std::string("q730-stop-on-a-silent-drive-") + c.what;
                ASSERT_NO_FATAL_FAILURE(StopAsTheDriveFallsSilent(control, *status, *graph,
                                                                  {c.slowMs, c.timeoutMs, c.heldRead}, shot));
                if (!c.startedAgain) return;
                ASSERT_NO_FATAL_FAILURE(ExpectOneSilentStopBox(0));
                s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
                ASSERT_NO_FATAL_FAILURE(StartStatusThenGraph(*status, *graph));
                ASSERT_TRUE(PumpUntil([&] {
                    return graph->IsRecording() && status->StatusPanel()->IsPolling() &&
                           status->TerminalPanel()->IsPolling();
                })) << "started again";
                ASSERT_NO_FATAL_FAILURE(StopAsTheDriveFallsSilent(
                    control, *status, *graph, {c.slowMs, c.timeoutMs, c.heldRead}, shot + "-again"));
            });
        EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), std::vector<uint16_t>{1}) << "RUN's write only";
        ExpectOneSilentStopBox(c.startedAgain ? 1 : 0);
    }
    sim.ClearFaults();
}

// STOP clicked on a silent drive, and clicked again once monitor control
// has stopped at the first STOP's failure but before that failure's box
// shows (the script holds the box back until the second click has been
// handled): the one box, and the drive is asked nothing after the failure.
// The program drops what was pressed during the wait that stopped the
// windows until its loop has turned once after it, as it does before a
// person could click: the second click comes after that turn, where only the
// refusal of a press before the box keeps it from acting.
TEST_P(LiveWindows, AStopClickedAgainBeforeTheFirstStopsBoxIsThatBox) {
    using live_presses::kControlWord;
    sim.SetRegister(kControlWord, 0);
    s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
    s.dialogs.texts.clear();
    size_t atTheFailure = 0;
    RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& control) {
        sim.ClearLog();
        ASSERT_TRUE(PumpUntil([&] { return !sim.RequestLog().empty(); })) << "polled";
        wxWindow* stop = control.FindWindow(XRCID("IDC_STOP"));
        bool clickedAgain = false;
        s.dialogs.Expect([&, press = PressButton(wxID_CANCEL, "q730-stop-clicked-again")](wxDialog* box) {
            EXPECT_TRUE(control.PollFailed()) << "the box came before control stopped";
            atTheFailure = RequestsTakenSoFar();
            s.Pump(1);
            clickedAgain = user_input::Click(*stop);
            user_input::HandleEventsSent();
            // A STOP taken asks the drive within the line's wait after the
            // time-out (under half a second here): three seconds of quiet,
            // the window's events handled, say that the click sent nothing.
            const auto end = std::chrono::steady_clock::now() + 3s;
            while (sim.RequestLog().size() == atTheFailure && std::chrono::steady_clock::now() < end)
                s.Pump(1);
            return press(box);
        });
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(user_input::Click(*stop));
        ASSERT_TRUE(PumpUntil([&] { return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u; }));
        EXPECT_TRUE(clickedAgain);
        // A second STOP taken is told once it has found the drive silent too.
        if (sim.RequestLog().size() > atTheFailure) PumpUntil([&] { return s.dialogs.texts.size() > 1; });
        ExpectNothingAskedAfter(atTheFailure);
        sim.ClearFaults();
    });
    ExpectOneSilentStopBox(0);
}

// STOP clicked on a silent drive with the status window polling and the
// graph monitor recording beside monitor control; once every window has
// stopped at STOP's failure but before that failure's box shows (the script
// holds the box back until the clicks have been handled), the status
// window's 启动 and the graph's Start are clicked: neither starts, the box
// is the one box, and the drive is asked nothing after the failure. Clicked
// once the box has been closed and the drive answers again, both poll.
TEST_P(LiveWindows, StartClickedBeforeTheFailuresBoxStartsNothing) {
    using live_presses::kControlWord;
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(kControlWord, 0);
    s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
    s.dialogs.texts.clear();
    WithEveryWindow([&](CMonitorControlDlg& control, CMonitorStatusDlg& statusWindow,
                        CGraphMonitorDlg& graphWindow) {
        CMonitorStatusDlg* status = &statusWindow;
        CGraphMonitorDlg* graph = &graphWindow;
        wxWindow* start = status->FindWindow(XRCID("IDC_START"));
        const auto polling = [&] {
            return status->StatusPanel()->IsPolling() || status->TerminalPanel()->IsPolling() ||
                   graph->IsRecording();
        };
        size_t atTheFailure = 0;
        bool clicked = false;
        bool started = false;
        s.dialogs.Expect(
            [&, press = PressButton(wxID_CANCEL, "q730-start-clicked-before-the-box")](wxDialog* box) {
                EXPECT_TRUE(control.PollFailed() && !polling()) << "the box came before every window stopped";
                atTheFailure = RequestsTakenSoFar();
                // Past the turn of the loop after the wait that stopped the
                // windows, which drops what was pressed during it.
                s.Pump(1);
                clicked = user_input::Click(*start) &&
                          user_input::ClickTool(*graph->Toolbar(), CommandWindowId(trend::Start));
                user_input::HandleEventsSent();
                // A Start taken has started its window's polling in its handler.
                started = polling();
                return press(box);
            });
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        ASSERT_TRUE(PumpUntil([&] { return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u; }));
        EXPECT_TRUE(clicked);
        EXPECT_FALSE(started) << "a Start clicked before the box was taken";
        // A window started polls the silent drive until its poll fails too.
        if (started) PumpUntil([&] { return s.dialogs.texts.size() > 1; });
        ExpectNothingAskedAfter(atTheFailure);
        ASSERT_NO_FATAL_FAILURE(ExpectOneSilentStopBox(0));
        sim.ClearFaults();
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        sim.ClearLog();
        ASSERT_NO_FATAL_FAILURE(StartStatusThenGraph(*status, *graph));
        // The status panel's block, the terminal panel's words, the graph's samples.
        EXPECT_TRUE(PumpUntil([&] {
            return live_presses::EachReadAfterLastWrite(sim, kControlWord, {0x2520, 0x2522, 0x0C13});
        })) << "the windows poll again: "
            << live_presses::Described(sim.RequestLog());
    });
    ExpectOneSilentStopBox(0);
}

// STOP clicked on a slow line (every reply 300 ms late) with the status
// window polling and the graph monitor recording beside monitor control,
// while the drive answers every write to the word and keeps running: STOP
// is told in one box as not confirmed, and every window polls on after it:
// the drive's log shows, after STOP's last write, a read of each window's
// first register.
TEST_P(LiveWindows, EveryWindowPollsOnAfterAStopTheDriveDidNotHold) {
    using live_presses::kControlWord;
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(kControlWord, 1);
    WithEveryWindow(
        [&](CMonitorControlDlg& control, CMonitorStatusDlg& statusWindow, CGraphMonitorDlg& graphWindow) {
            CMonitorStatusDlg* status = &statusWindow;
            CGraphMonitorDlg* graph = &graphWindow;
            sim.SetReplyDelay(std::chrono::milliseconds(live_presses::kSlowReplyMs));
            sim.ClearLog();
            sim.InjectFault(
                {.kind = drivesim::FaultKind::WriteNotHeld, .times = -1, .when = [](const auto& request) {
                     return request.size() == 8 && request[1] == 0x06;
                 }});
            s.dialogs.Expect(PressButton(wxID_CANCEL, "q730-stop-not-held-beside-every-window"));
            ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_STOP"))));
            ASSERT_TRUE(PumpUntil([&] { return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u; }));
            // The status panel's block, the terminal panel's words, the graph's samples.
            ASSERT_TRUE(PumpUntil([&] {
                return live_presses::EachReadAfterLastWrite(sim, kControlWord, {0x2520, 0x2522, 0x0C13});
            })) << "every window polls on: "
                << live_presses::Described(sim.RequestLog());
            EXPECT_EQ(live_presses::WritesTo(sim, kControlWord).size(), static_cast<size_t>(kStopAttempts));
            EXPECT_TRUE(status->StatusPanel()->IsPolling() && status->TerminalPanel()->IsPolling() &&
                        graph->IsRecording() && !control.PollFailed());
            sim.ClearFaults();
            sim.SetReplyDelay(std::chrono::milliseconds(0));
        });
    EXPECT_EQ(s.dialogs.texts,
              std::vector<std::string>{LoadString(kStrStopNotHeld) + "\n" + LoadString(kStrStopNotConfirmed)});
    EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 1) << "the drive kept running";
}

// On a prompt line (the time-out 1 s) with every window polling, STOP is
// clicked; the reply to its read of the word comes 2.6 s late, as a relay
// on the line holds it: STOP's next read is answered at once, and the late
// reply follows it 0.6 s later, a frame nobody asked for by then. STOP is
// written; the windows then poll on, every poll answered at once, for a few
// seconds. RUN clicked then writes the word at once: the doubt the late
// reply cast on the reads before it ended with STOP and with the answered
// polls after it. Judged by the drive's word and its log, and by no box.
TEST_P(LiveWindows, ARunAfterAStopWhoseReadWasAnsweredLateWrites) {
    using live_presses::kControlWord;
    constexpr auto kPollingAfter = std::chrono::seconds(3);
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(kControlWord, 1);
    s.dialogs.texts.clear();
    WithEveryWindow([&](CMonitorControlDlg& control, CMonitorStatusDlg&, CGraphMonitorDlg&) {
        s.App().Transport().SetReplyTimeout(1000);
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        ASSERT_TRUE(PumpUntil([&] { return sim.HoldsAReply(); }));
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        user_input::HandleEventsSent();
        live_presses::AnswerTheStopsReadLate(sim);
        ASSERT_TRUE(PumpUntil([&] { return !live_presses::WritesTo(sim, kControlWord).empty(); }))
            << "STOP's write";
        EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 0) << "the drive stopped";
        // The status panel's block, the terminal panel's words, the graph's samples.
        ASSERT_TRUE(PumpUntil([&] {
            return live_presses::EachReadAfterLastWrite(sim, kControlWord, {0x2520, 0x2522, 0x0C13});
        })) << "every window polls on: "
            << live_presses::Described(sim.RequestLog());
        const std::vector<drivesim::LoggedRequest> stopped = sim.RequestLog();
        const auto stopWrite = std::find_if(stopped.begin(), stopped.end(), [&](const auto& request) {
            return live_presses::IsWriteTo(request, kControlWord);
        });
        ASSERT_NE(stopWrite, stopped.end());
        ASSERT_TRUE(PumpUntil([&] {
            const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
            return log.back().received - stopWrite->received >= kPollingAfter;
        })) << "the windows poll on";
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_RUN"))));
        ASSERT_TRUE(
            PumpUntil([&] { return (sim.GetRegister(kControlWord) & 1) == 1 || !s.dialogs.texts.empty(); }));
        EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 1) << live_presses::Described(sim.RequestLog());
        EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), (std::vector<uint16_t>{0, 1}));
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
    });
    EXPECT_TRUE(s.dialogs.texts.empty()) << testing::PrintToString(s.dialogs.texts);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// STOP clicked with the status window polling and the graph monitor
// recording beside monitor control, on a prompt line (the time-out 1 s),
// while the drive answers every read but leaves STOP's write unanswered,
// unapplied, twice or three times in a row: the drive answers the read-back
// of each such write, so it still answers, and STOP writes again until the
// drive holds the stop word. No box, and every window polls on. Judged by
// the drive's register and its log.
TEST_P(LiveWindows, AStopWhoseWritesGoUnansweredWhileTheDriveAnswersIsMadeAgain) {
    using live_presses::kControlWord;
    const struct {
        const char* what;
        int unanswered;
    } cases[] = {{"two writes unanswered, every read answered", 2},
                 {"three writes unanswered, every read answered", 3}};
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    s.dialogs.texts.clear();
    WithEveryWindow([&](CMonitorControlDlg& control, CMonitorStatusDlg& status, CGraphMonitorDlg& graph) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            sim.SetRegister(kControlWord, 1);
            s.App().Transport().SetReplyTimeout(1000);
            sim.ClearLog();
            sim.InjectFault({.kind = drivesim::FaultKind::Silence,
                             .times = c.unanswered,
                             .when = [](const std::vector<uint8_t>& request) {
                                 return request.size() == 8 && request[1] == 0x06;
                             }});
            ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_STOP"))));
            const size_t writes = static_cast<size_t>(c.unanswered) + 1;
            // The status panel's block, the terminal panel's words, the graph's samples.
            ASSERT_TRUE(PumpUntil([&] {
                return live_presses::WritesTo(sim, kControlWord).size() >= writes &&
                       live_presses::EachReadAfterLastWrite(sim, kControlWord, {0x2520, 0x2522, 0x0C13});
            })) << "STOP's writes, then every window polls on: "
                << live_presses::Described(sim.RequestLog()) << testing::PrintToString(s.dialogs.texts);
            sim.ClearFaults();
            EXPECT_EQ(sim.GetRegister(kControlWord), 0) << "the drive stopped";
            EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), std::vector<uint16_t>(writes, 0));
            EXPECT_TRUE(status.StatusPanel()->IsPolling() && status.TerminalPanel()->IsPolling() &&
                        graph.IsRecording() && !control.PollFailed());
        }
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
    });
    EXPECT_TRUE(s.dialogs.texts.empty()) << testing::PrintToString(s.dialogs.texts);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// RUN clicked on a slow line (every reply 300 ms late, the time-out 2 s)
// whose drive applies RUN's write and drops its answer; the link reads the
// word back once the write's wait has run out. STOP is clicked while that
// wait runs, or while the read-back is under way. STOP goes next, ahead of
// the rest of RUN (the read-back too, when clicked before it), the drive
// stops, and the user is told that RUN may have reached the drive. In
// monitor control, alone or with the status window polling beside it, and
// on the keypad's picture. Judged by the drive's log (the order of the
// requests, the time from STOP's click to its write) and register, and by
// the box.
TEST_P(LiveWindows, AStopDuringTheReadBackOfARunWhoseAnswerWasLostGoesNextAndRunIsTold) {
    using live_presses::kControlWord;
    using live_presses::StopClicked;
    const struct {
        const char* what;
        int command;
        bool beside;
        StopClicked when;
    } cases[] = {
        {"control", cmd::MonitorControl, false, StopClicked::DuringTheReadBack},
        {"control-with-status", cmd::MonitorControl, true, StopClicked::DuringTheReadBack},
        {"keypad", cmd::KeyPad, false, StopClicked::DuringTheReadBack},
        {"control-during-runs-wait", cmd::MonitorControl, false, StopClicked::DuringRunsWait},
        {"control-with-status-during-runs-wait", cmd::MonitorControl, true, StopClicked::DuringRunsWait},
        {"keypad-during-runs-wait", cmd::KeyPad, false, StopClicked::DuringRunsWait}};
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.SetRegister(kControlWord, 0);
        s.dialogs.texts.clear();
        RunLive<wxDialog>(c.command, [&](wxDialog& dlg) {
            auto* control = dynamic_cast<CMonitorControlDlg*>(&dlg);
            auto* keypad = dynamic_cast<CKeyPadDlg*>(&dlg);
            ASSERT_NO_FATAL_FAILURE(StartPolling(control, keypad, c.beside));
            s.App().Transport().SetReplyTimeout(2000);
            s.dialogs.Expect(PressButton(wxID_OK, std::string("q730-stop-during-a-read-back-") + c.what));
            const auto press = [&](bool run) {
                if (keypad) return user_input::ClickAt(*keypad->Picture(), run ? kKeypadRun : kKeypadStop);
                return user_input::Click(*control->FindWindow(XRCID(run ? "IDC_RUN" : "IDC_STOP")));
            };
            live_presses::ExpectTheStopNextAfterTheReadBack(
                live_presses::StopDuringTheReadBackOfALostRun(
                    sim, [&] { return press(true); }, [&] { return press(false); }, c.when),
                2000);
            EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 0) << "the drive stopped";
            ASSERT_TRUE(PumpUntil([&] {
                return live_presses::PolledAfterLastWrite(sim, kControlWord) && !s.dialogs.texts.empty() &&
                       s.dialogs.Pending() == 0u;
            })) << "the window polls on, and RUN is told";
            EXPECT_FALSE(keypad ? keypad->PollFailed() : control->PollFailed());
            EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), (std::vector<uint16_t>{1, 0}));
            sim.SetReplyDelay(std::chrono::milliseconds(0));
            s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        });
        EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{LoadString(kStrCommandMaybeSentBeforeStop)});
    }
    sim.SetReplyDelay(std::chrono::milliseconds(0));
}

// RUN clicked in monitor control (alone, or with the status window polling
// beside it) on a drive that applies RUN's write and drops its whole
// answer, then holds the reply to the link's read-back of the word 1.8 s,
// past the programs' time-out of 1 s; nothing else is clicked. The drive
// runs, RUN was written once, and the one box says the time-out and that
// whether the drive took RUN is not known.
TEST_P(LiveWindows, ARunWhoseAnswerWasLostAndNotReadBackIsToldAsPerhapsTaken) {
    using live_presses::kControlWord;
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "with the status window beside" : "alone");
        sim.ClearFaults();
        sim.SetRegister(kControlWord, 0);
        s.dialogs.texts.clear();
        RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& control) {
            ASSERT_NO_FATAL_FAILURE(StartPolling(&control, nullptr, beside));
            s.App().Transport().SetReplyTimeout(1000);
            sim.ClearLog();
            live_presses::LoseRunsAnswerAndItsReadBack(sim);
            s.dialogs.Expect(PressButton(
                wxID_CANCEL, std::string("q730-run-not-read-back-") + (beside ? "beside" : "alone")));
            ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_RUN"))));
            ASSERT_TRUE(PumpUntil([&] {
                return control.PollFailed() && !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u;
            }));
            s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        });
        EXPECT_EQ(s.dialogs.texts,
                  std::vector<std::string>{LoadString(61588) + "\n" +
                                           FillText(LoadString(kStrTakenNotKnown), {"RUN"})});
        EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 1) << "RUN reached the drive";
        EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), std::vector<uint16_t>{1});
    }
    sim.ClearFaults();
}

// The keypad's RUN key clicked on its picture, the drive run by
// communication, on a drive that applies RUN's write and drops its whole
// answer, then holds the reply to the link's read-back of the word 1.8 s,
// past the programs' time-out of 1 s. The drive runs, RUN was written once,
// and the one box says the time-out and that whether the drive took RUN is
// not known.
TEST_P(LiveWindows, AKeypadRunWhoseAnswerWasLostAndNotReadBackIsToldAsPerhapsTaken) {
    using live_presses::kControlWord;
    sim.SetRegisters(0x0002, {2, 0, 0, 3, 0});
    sim.SetRegister(kControlWord, 0);
    s.dialogs.texts.clear();
    RunLive<CKeyPadDlg>(cmd::KeyPad, [&](CKeyPadDlg& keypad) {
        ASSERT_NO_FATAL_FAILURE(StartPolling(nullptr, &keypad, false));
        s.App().Transport().SetReplyTimeout(1000);
        sim.ClearLog();
        live_presses::LoseRunsAnswerAndItsReadBack(sim);
        s.dialogs.Expect(PressButton(wxID_CANCEL, "q730-keypad-run-not-read-back"));
        ASSERT_TRUE(user_input::ClickAt(*keypad.Picture(), wxPoint(96, 399)));  // RUN
        ASSERT_TRUE(PumpUntil([&] { return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u; }));
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
    });
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{LoadString(61588) + "\n" +
                                                        FillText(LoadString(kStrTakenNotKnown), {"RUN"})});
    EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 1) << "RUN reached the drive";
    EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), std::vector<uint16_t>{1});
    sim.ClearFaults();
}

// RUN pressed, then Escape while RUN is under way: a RUN that still waited
// behind a poll never goes out and the user is told so; a RUN that was
// running goes out and nothing is said.
TEST_P(LiveWindows, ControlClosedWithACommandUnderWay) {
    const struct {
        const char* what;
        bool behindPoll;
        std::vector<uint16_t> writes;
        bool told;
    } cases[] = {{"RUN waiting", true, {}, true}, {"RUN running", false, {0x0001}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.SetRegister(live_presses::kControlWord, 0);
        s.dialogs.texts.clear();
        live_presses::ReleaseWhenClosing release(sim);
        RunLive<CMonitorControlDlg>(cmd::MonitorControl, [&](CMonitorControlDlg& dlg) {
            ASSERT_TRUE(PumpUntil([&] { return Caption(&dlg, "IDC_S1") == LoadString(61685); })) << "polled";
            dlg.Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
                if (!event.IsShown()) release.Closing();
                event.Skip();
            });
            sim.ClearLog();
            ASSERT_TRUE(live_presses::PressFirst(sim, c.behindPoll, [&] {
                if (!user_input::Click(*dlg.FindWindow(XRCID("IDC_RUN")))) return false;
                user_input::HandleEventsSent();
                return true;
            }));
            // The box that tells it comes once the window has gone.
            if (c.told) s.dialogs.Expect(PressButton(wxID_OK, "LiveWindows.command-not-sent"));
            ASSERT_TRUE(user_input::PressEscape(dlg));
            ASSERT_TRUE(PumpUntil([&] { return !dlg.IsModal(); }));
        });
        EXPECT_TRUE(PumpUntil(
            [&] { return s.dialogs.Pending() == 0 && s.dialogs.texts.size() >= (c.told ? 1u : 0u); }));
        s.Pump();
        EXPECT_EQ(s.dialogs.texts, c.told ? std::vector<std::string>{LoadString(kStrCommandNotSent)}
                                          : std::vector<std::string>{});
        EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord), c.writes);
    }
}

TEST_P(LiveWindows, StatusOpensControlBesideAndTakesItAlongWhenClosed) {
    RunLive<CMonitorStatusDlg>(cmd::MonitorStatus, [&](CMonitorStatusDlg& dlg) {
        Press(&dlg, "IDC_SHOW_CONTROL");
        CMonitorControlDlg* control = dlg.ControlDialog();
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->IsShown());
        EXPECT_FALSE(control->ShowStatusButton()->IsEnabled());
        EXPECT_EQ(control->GetScreenPosition().y, dlg.GetScreenPosition().y);
        ASSERT_TRUE(PumpUntil([&] { return Caption(control, "IDC_S1") == LoadString(61685); })) << "it polls";
        Press(&dlg, "IDC_SHOW_CONTROL");
        EXPECT_EQ(dlg.ControlDialog(), control) << "shown again, not made again";
        Screenshot("LiveWindows.status-and-control", control);
        Press(&dlg, "wxID_CANCEL");
        EXPECT_EQ(dlg.ControlDialog(), nullptr) << "closing the status window ends the control window";
        s.Pump();
    });
}

// The drive answers as stations 1, 2, 9 and 10.
class SeveralStations : public LiveWindows {
protected:
    SeveralStations() : LiveWindows({1, 2, 9, 10}, false) {}

    // The text the station choice within a window shows ("" for none).
    static std::string ShownStationOf(wxWindow& window) {
        auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(XRCID("IDC_STATION")));
        if (choice == nullptr || choice->GetSelection() == wxNOT_FOUND) return {};
        return Std(choice->GetString(static_cast<unsigned>(choice->GetSelection())));
    }
    // The writes among the requests logged from `from` on.
    std::vector<std::string> WritesFrom(size_t from) const {
        std::vector<std::string> writes;
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        for (size_t n = from; n < log.size(); ++n) {
            const uint8_t function = log[n].bytes[1];
            if (function == 0x06 || function == 0x10) writes.push_back(FrameText(log[n].bytes));
        }
        return writes;
    }
};

// Stations 1, 2, 9 and 10 linked; Control, Status beside it and the graph
// polling station 1, which falls silent. After the one message the windows
// keep station 1, the user's choice: RUN pressed then meets the silent
// drive and writes nothing to any other. The station choices list the
// stations as texts ("1", "10", "2", "9"): "2" chosen, RUN and Set frequency
// go to station 2 alone, the station the choice shows.
TEST_F(SeveralStations, ACommandGoesOnlyToTheStationTheWindowShows) {
    s.Frame().Shell().stations = {1, 2, 9, 10};
    for (uint8_t station : {1, 2, 9, 10}) {
        sim.SetRegister(0x2501, 0, station);
        sim.SetRegister(0x2502, 0, station);
    }
    WithEveryWindow([&](CMonitorControlDlg& control, CMonitorStatusDlg& status, CGraphMonitorDlg& graph) {
        ASSERT_EQ(ShownStationOf(control), "1");
        ASSERT_EQ(graph.Station(), 1);
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);

        // Station 1 falls silent: one message; the windows keep station 1.
        s.App().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        s.dialogs.Expect(PressButton(wxID_CANCEL, "q730-station-silent-" + size));
        sim.InjectFault({.kind = drivesim::FaultKind::Silence,
                         .times = -1,
                         .when = [](const std::vector<uint8_t>& request) { return request[0] == 1; }});
        ASSERT_TRUE(PumpUntil([&] {
            return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u && control.PollFailed() &&
                   !graph.IsRecording() && !status.StatusPanel()->IsPolling();
        }));
        EXPECT_EQ(ShownStationOf(control), "1");
        EXPECT_EQ(ShownStationOf(status), "1");
        EXPECT_EQ(graph.Station(), 1);
        const size_t logged = sim.RequestLog().size();
        const size_t told = s.dialogs.texts.size();
        s.dialogs.Expect(PressButton(wxID_CANCEL, "q730-station-silent-then-RUN-" + size));
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_RUN"))));
        ASSERT_TRUE(PumpUntil([&] { return s.dialogs.texts.size() > told && s.dialogs.Pending() == 0u; }));
        s.Pump();
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        for (size_t n = logged; n < log.size(); ++n)
            EXPECT_EQ(log[n].bytes[0], 1) << "asked another station: " << FrameText(log[n].bytes);
        for (uint8_t station : {2, 9, 10}) EXPECT_EQ(sim.GetRegister(0x2501, station), 0) << int(station);

        // Station 2 chosen with the keys, as a user chooses: RUN and Set
        // frequency go to it alone.
        sim.ClearFaults();
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        auto* choice = dynamic_cast<wxChoice*>(control.FindWindow(XRCID("IDC_STATION")));
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(Std(choice->GetString(2)), "2") << "the entries sorted as texts";
        const int popups = user_input::PopupsShown();
        ASSERT_TRUE(user_input::Click(*choice));
        ASSERT_TRUE(user_input::WaitForPopup(popups));
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(user_input::PressKeyInActive(WXK_DOWN));
        ASSERT_TRUE(user_input::PressKeyInActive(WXK_RETURN));
        ASSERT_TRUE(user_input::WaitFor([&] { return ShownStationOf(control) == "2"; }, "station 2 chosen"));
        const size_t chosen = sim.RequestLog().size();
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_RUN"))));
        EXPECT_TRUE(
            user_input::WaitFor([&] { return (sim.GetRegister(0x2501, 2) & 1) == 1; }, "station 2 to run"));
        ASSERT_TRUE(user_input::TypeInto(*control.FindWindow(XRCID("IDC_FREQUENCY")), "5.00"));
        ASSERT_TRUE(user_input::Click(*control.FindWindow(XRCID("IDC_SET_FREQUENCY"))));
        EXPECT_TRUE(
            user_input::WaitFor([&] { return sim.GetRegister(0x2502, 2) != 0; }, "station 2's frequency"));
        s.Pump();
        const std::vector<std::string> writes = WritesFrom(chosen);
        EXPECT_FALSE(writes.empty());
        for (const std::string& write : writes) EXPECT_EQ(write.substr(0, 2), "02") << write;
        for (uint8_t station : {1, 9, 10}) {
            EXPECT_EQ(sim.GetRegister(0x2501, station), 0) << int(station);
            EXPECT_EQ(sim.GetRegister(0x2502, station), 0) << int(station);
        }
        EXPECT_EQ(s.dialogs.texts.size(), told + 1) << testing::PrintToString(s.dialogs.texts);
    });
}

INSTANTIATE_TEST_SUITE_P(Maps, LiveWindows, testing::Bool(),
                         [](const auto& i) { return i.param ? "DriveWithGaps" : "WholeMap"; });

}  // namespace
