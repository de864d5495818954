// The R640 live windows as the user meets them: opened modally the way the
// main frame opens them, over the simulated R640 on 127.0.0.1; the status
// window beside the control window and gone with it, the control window's
// buttons and frequency, the keypad's RUN key and knob, and a failing link
// stopping the status panels with one message. Pictures of each land in
// <build>/test-screenshots.
#include "r640/monitor/ui/live_windows.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "dialog_host.h"
#include "r640/link/link_fields.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "r640_drive.h"
#include "shared/base/field_value.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/monitor/live_helpers.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/wx_text.h"
#include "shared/ui/wx_ui_services.h"
#include "support/address_refusals.h"
#include "support/gui/live_presses.h"
#include "support/gui/user_input.h"
#include "support/refused_write.h"
#include "support/talker_quiet.h"
#include "portwire/link_backend.h"
#include "shared/link/write_fate.h"

using namespace r640;

namespace {

// The program's services with the messages kept instead of shown.
class RecordingUi : public WxUiServices {
public:
    RecordingUi() : WxUiServices([] { return nullptr; }) {}
    void ShowMessage(const std::string& text, MessageKind) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Runs the event loop until `done` holds or the user's patience ran out.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + user_input::kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

template <typename T>
T* Shown() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<T*>(window); found && found->IsShown()) return found;
    }
    return nullptr;
}

// Against today's drive, and against one whose map has gaps as a real
// drive's has (its parameters and its own registers): every command and poll
// goes through alike, and the drive refuses no address the windows ask.
class LiveWindows : public testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        ASSERT_TRUE(
            wxXmlResource::Get()->Load(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/live-dialogs.xrc"));
        ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-live.txt"));
        ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-commands.txt"));
        ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-writes.txt"));
    }
    void SetUp() override {
        InstallUiServices(&ui);
        // As the program does: the window thread's waits keep the windows.
        KeepWindowsDuringLineWaits();
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/r640/");
        drive.transport.SetPacedPause(std::chrono::milliseconds(0));
        fields.m_stations = {1, 3};
        fields.m_bLinked = 1;
        drive.sim.SetRegisters(0x0002, {2, 0, 0, 5, 0});
        drive.sim.SetRegisters(0x000C, {6000, 0});
        drive.sim.SetRegisters(0x2520, {0x0004, 0, 0x0041, 0, 0, 0, 311, 0});
    }
    void TearDown() override {
        // Only a test's own refusals; none of an address the windows asked.
        if (!refusalsInjected) {
            EXPECT_EQ(AddressRefusals(drive.sim), std::vector<std::string>{});
        }
        drive.sim.ClearFaults();
        SetLineWaitHook({});
        InstallUiServices(nullptr);
    }
    wxTextCtrl* Text(wxWindow& window, const char* name) { return XRCCTRL(window, name, wxTextCtrl); }
    // The program's messages, kept by the services instead of shown.
    live_presses::Boxes Boxes() {
        return {{}, [this] { return ui.messages; }};
    }

    // The test has the drive refuse requests of its own.
    bool refusalsInjected = false;
    RecordingUi ui;
    R640Drive drive{{.stations = {1, 3}, .factory = GetParam(), .sparseMap = GetParam()}};
    LinkFields fields;
};

TEST_P(LiveWindows, BundleHasEveryControlTheCodeLooksUp) {
    for (const BundleDialog& entry : LiveBundleDialogs()) {
        wxDialog dialog;
        ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&dialog, nullptr, entry.resource)) << entry.resource;
        for (const char* control : entry.controls) {
            EXPECT_NE(dialog.FindWindow(XRCID(control)), nullptr) << entry.resource << " " << control;
        }
    }
    for (const char* panel : {CStatusPanelDlg::kResource, CTerminalPanelDlg::kResource}) {
        wxDialog host(nullptr, wxID_ANY, "host");
        wxPanel loaded;
        ASSERT_TRUE(wxXmlResource::Get()->LoadPanel(&loaded, &host, panel)) << panel;
        EXPECT_NE(loaded.FindWindow(XRCID(CPicturePanel::kStationControl)), nullptr) << panel;
    }
}

TEST_P(LiveWindows, StatusOpensBesideControlAndGoesWithIt) {
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto* control = dynamic_cast<CMonitorControlDlg*>(&dialog);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(WaitFor([&] { return XRCCTRL(*control, "IDC_JOG_FORWARD", wxButton)->IsEnabled(); }))
            << "the jogs wait for a polled word";
        EXPECT_EQ(XRCCTRL(*control, "IDC_JOG_FORWARD", wxButton)->GetLabel(), "Jog forward");
        EXPECT_FALSE(XRCCTRL(*control, "IDC_GRAPH", wxButton)->IsEnabled()) << "no graph opener given";
        // Room on its right for the status window.
        control->Move(0, 100);
        ASSERT_TRUE(Press(*control, XRCID("IDC_SHOW_STATUS")));
        CMonitorStatusDlg* status = control->StatusDialog();
        ASSERT_NE(status, nullptr);
        EXPECT_FALSE(status->ShowControlButton()->IsEnabled());
        ASSERT_TRUE(WaitFor([&] { return status->IsShownOnScreen(); }));
        ASSERT_TRUE(Press(*status, XRCID(CMonitorStatusDlg::kStartButton)));
        ASSERT_TRUE(WaitFor([&] { return status->StatusPanel()->Values().dcVoltage == 311; }));
        EXPECT_TRUE(WaitFor([&] {
            return status->GetScreenRect().GetLeft() == control->GetScreenRect().GetRight() + 1;
        })) << "beside the control window";
        EXPECT_EQ(status->StatusPanel()->Picture()->Frame().BitmapAt(143, 117), kBmpLampGreen) << "ready";
        Screenshot(*status, "r640_status_beside_control");
        // Its own Cancel hides it; the same one comes back.
        ASSERT_TRUE(Press(*status, wxID_CANCEL));
        EXPECT_FALSE(status->IsShown());
        ASSERT_TRUE(Press(*control, XRCID("IDC_SHOW_STATUS")));
        EXPECT_EQ(control->StatusDialog(), status);
        EXPECT_TRUE(status->IsShown());
    });
    OpenMonitorControlDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
    wxYield();
    EXPECT_EQ(Shown<CMonitorStatusDlg>(), nullptr) << "the status window went with its opener";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(LiveWindows, ControlButtonsAndFrequency) {
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& control = dynamic_cast<CMonitorControlDlg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return XRCCTRL(control, "IDC_JOG_FORWARD", wxButton)->IsEnabled(); }));
        ASSERT_TRUE(Press(control, XRCID("IDC_RUN")));
        ASSERT_TRUE(WaitFor([&] { return drive.sim.GetRegister(0x2501) == 0x0001; }));
        // One command at a time: the next press once the window has RUN's result.
        ASSERT_TRUE(WaitFor([&] { return live_presses::PolledAfterLastWrite(drive.sim, 0x2501); }));
        ASSERT_TRUE(Press(control, XRCID("IDC_JOG_REVERSE")));
        ASSERT_TRUE(WaitFor([&] { return drive.sim.GetRegister(0x2501) == 0x0021; }));
        EXPECT_TRUE(WaitFor(
            [&] { return XRCCTRL(control, "IDC_JOG_REVERSE", wxButton)->GetLabel() == "Stop jog reverse"; }));

        wxTextCtrl* frequency = Text(control, "IDC_FREQUENCY");
        EXPECT_EQ(frequency->GetValue(), "50.00");
        frequency->SetValue("12.345");
        EXPECT_EQ(frequency->GetValue(), "12.34") << "two decimals";
        frequency->SetValue("1300");
        EXPECT_EQ(frequency->GetValue(), "12.34") << "above 1200: the old text back";
        frequency->SetValue("50.01");
        ASSERT_TRUE(Press(control, XRCID("IDC_SET_FREQUENCY")));
        ASSERT_TRUE(WaitFor([&] { return drive.sim.GetRegister(0x2502) == 5001; }));
        ASSERT_TRUE(WaitFor([&] { return live_presses::PolledAfterLastWrite(drive.sim, 0x2502); }));
        frequency->SetValue("700");
        ASSERT_TRUE(Press(control, XRCID("IDC_SET_FREQUENCY")));
        ASSERT_TRUE(WaitFor([&] { return !ui.messages.empty(); }));
        EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(61535)});
        EXPECT_EQ(drive.sim.GetRegister(0x2502), 5001);
        Screenshot(control, "r640_monitor_control");
    });
    OpenMonitorControlDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

// A frequency typed and Set, then RUN, clicked through the X server while
// the drive refuses each write: each refusal is told as the drive's, the
// drive keeps what it held and the window goes on polling.
TEST_P(LiveWindows, ControlWritesTheDriveRefusesAreToldByItsRefusal) {
    refusalsInjected = true;
    drive.sim.SetRegister(0x2502, 2500);
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& control = dynamic_cast<CMonitorControlDlg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return XRCCTRL(control, "IDC_JOG_FORWARD", wxButton)->IsEnabled(); }));
        ASSERT_TRUE(user_input::TypeInto(*Text(control, "IDC_FREQUENCY"), "20"));
        const RefusedClick cases[] = {
            {"IDC_SET_FREQUENCY", 0x2502, 0x54, "Station Num 1\nDATA Over Range"},
            {"IDC_RUN", 0x2501, 0x52, "Station Num 1\nAddress Error "},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.button);
            ui.messages.clear();
            const uint16_t held = drive.sim.GetRegister(c.reg);
            drive.sim.InjectFault(RefusedWriteOf(c.reg, c.code));
            ASSERT_TRUE(user_input::Click(*XRCCTRL(control, c.button, wxButton)));
            ASSERT_TRUE(WaitFor([&] { return !ui.messages.empty(); }));
            EXPECT_EQ(ui.messages, std::vector<std::string>{c.told});
            EXPECT_EQ(drive.sim.GetRegister(c.reg), held) << "the drive kept what it held";
            const auto polled = ReadsOf(drive.sim, 0x2501);
            EXPECT_TRUE(WaitFor([&] { return ReadsOf(drive.sim, 0x2501) > polled + 2; }))
                << "the polling ended";
            drive.sim.ClearFaults();
        }
        Screenshot(control, "r640_monitor_control_refused");
    });
    OpenMonitorControlDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

// A frequency field emptied through the X server is no value: Set in the
// control window, and Return in the keypad's FREQ.SET, write nothing (the
// drive's log holds no write of the frequency command) and say what is
// missing; the window goes on polling.
TEST_P(LiveWindows, AnEmptyFrequencyWritesNothing) {
    const struct {
        const char* what;
        bool keypad;  // else the control window
    } cases[] = {{"control", false}, {"keypad", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        ActOnNextDialog user([&](wxDialog& dialog) {
            auto* keypad = dynamic_cast<CKeyPadDlg*>(&dialog);
            wxTextCtrl* field = keypad ? keypad->FrequencyEdit() : Text(dialog, "IDC_FREQUENCY");
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(WaitFor([&] {
                return keypad ? keypad->FrequencyEdit()->IsEnabled() && keypad->State().commFrequency
                              : XRCCTRL(dialog, "IDC_JOG_FORWARD", wxButton)->IsEnabled();
            })) << "polled";
            ASSERT_TRUE(user_input::TypeInto(*field, "1"));
            ASSERT_TRUE(user_input::PressKey(dialog, 'A', wxMOD_CONTROL));
            ASSERT_TRUE(user_input::PressKey(dialog, WXK_BACK));
            ASSERT_TRUE(user_input::WaitFor([&] { return field->IsEmpty(); }, "the field emptied"));
            drive.sim.ClearLog();
            if (keypad) {
                ASSERT_TRUE(user_input::PressKey(dialog, WXK_RETURN));
            } else {
                ASSERT_TRUE(user_input::Click(*XRCCTRL(dialog, "IDC_SET_FREQUENCY", wxButton)));
            }
            ASSERT_TRUE(WaitFor([&] { return !ui.messages.empty(); }));
            EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(kStrFieldEmpty)});
            const auto polled = ReadsOf(drive.sim, keypad ? 0x2520 : 0x2501);
            EXPECT_TRUE(WaitFor([&] { return ReadsOf(drive.sim, keypad ? 0x2520 : 0x2501) > polled + 2; }))
                << "the polling goes on";
            EXPECT_EQ(WritesOf(drive.sim, 0x2502), 0) << "nothing was written";
        });
        if (c.keypad) {
            OpenKeyPadDlg(nullptr, drive.transport, fields);
        } else {
            OpenMonitorControlDlg(nullptr, drive.transport, fields);
        }
        EXPECT_TRUE(user.Done());
    }
}

// A key the frequency field refuses changes nothing: with part of the text
// chosen from the left by Shift+Right, a minus sign leaves the text, the
// part chosen and the caret at its right end as they were (the control
// window's field and the keypad's).
TEST_P(LiveWindows, ARefusedKeyKeepsTheCaretAndTheSelection) {
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad" : "control");
        ActOnNextDialog user([&](wxDialog& dialog) {
            auto* pad = dynamic_cast<CKeyPadDlg*>(&dialog);
            wxTextCtrl* field = pad ? pad->FrequencyEdit() : Text(dialog, "IDC_FREQUENCY");
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(WaitFor([&] { return field->IsEnabled(); })) << "polled";
            ASSERT_TRUE(user_input::TypeInto(*field, "12.5"));
            ASSERT_TRUE(user_input::PressKey(dialog, WXK_HOME));
            for (int i = 0; i < 2; ++i) ASSERT_TRUE(user_input::PressKey(dialog, WXK_RIGHT, wxMOD_SHIFT));
            ASSERT_TRUE(user_input::WaitFor([&] { return field->GetInsertionPoint() == 2; }, "12 chosen"));
            ASSERT_TRUE(user_input::TypeText(dialog, "-"));
            user_input::HandleEventsSent();
            EXPECT_EQ(Std(field->GetValue()), "12.5");
            long from = -1;
            long to = -1;
            field->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, 2);
            EXPECT_EQ(field->GetInsertionPoint(), 2) << "the caret where the user left it";
        });
        if (keypad) {
            OpenKeyPadDlg(nullptr, drive.transport, fields);
        } else {
            OpenMonitorControlDlg(nullptr, drive.transport, fields);
        }
        EXPECT_TRUE(user.Done());
    }
}

TEST_P(LiveWindows, KeypadRunKeyAndKnob) {
    drive.sim.SetRegisters(0x2523, {2500, 2400, 2200, 311, 150, 0, 0, 55, 512, 1000, 250});
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& keypad = dynamic_cast<CKeyPadDlg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return keypad.State().dataReady; }));
        EXPECT_EQ(XRCCTRL(keypad, "IDC_LINE1", wxStaticText)->GetLabel(), Wx("24.00 Гц"));
        EXPECT_EQ(XRCCTRL(keypad, "IDC_LINE3", wxStaticText)->GetLabel(), Wx("311 В"));
        EXPECT_NE(keypad.Pointer(), kInitialPointer) << "placed at the drive's set frequency";
        keypad.PressKey(kKeyRun);
        ASSERT_TRUE(WaitFor([&] { return (drive.sim.GetRegister(0x2501) & 1) == 1; }));
        // The user turns the knob once RUN has been taken: a press while it
        // is under way is dropped.
        ASSERT_TRUE(WaitFor([&] { return live_presses::PolledAfterLastWrite(drive.sim, 0x2501); }));

        // The knob: grabbed, turned to the right horizontal, released.
        CPictureWidget* picture = keypad.Picture();
        auto mouse = [&](wxEventType type, int x, int y, bool down) {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(x, y));
            event.SetLeftDown(down);
            event.SetEventObject(picture);
            picture->GetEventHandler()->ProcessEvent(event);
        };
        mouse(wxEVT_LEFT_DOWN, 232, 193, true);
        mouse(wxEVT_MOTION, 264, 193, true);
        EXPECT_EQ(keypad.FrequencyEdit()->GetValue(), "50.00");
        Screenshot(keypad, "r640_keypad_knob");
        mouse(wxEVT_LEFT_UP, 264, 193, false);
        ASSERT_TRUE(WaitFor([&] { return drive.sim.GetRegister(0x2502) == 5000; }));
        EXPECT_TRUE(ui.messages.empty());
    });
    OpenKeyPadDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

// The knob turned by the pointer through the X server to a frequency the
// drive refuses: the drive's refusal is told, the drive keeps its frequency
// and the keypad goes on polling.
TEST_P(LiveWindows, AKnobWriteTheDriveRefusesIsToldAsItsRefusal) {
    drive.sim.SetRegisters(0x2523, {2500, 2400, 2200, 311, 150, 0, 0, 55, 512, 1000, 250});
    drive.sim.SetRegister(0x2502, 2500);
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& keypad = dynamic_cast<CKeyPadDlg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return keypad.State().dataReady; }));
        drive.sim.InjectFault({.kind = drivesim::FaultKind::Exception,
                               .exceptionCode = 0x54,
                               .when = [](const std::vector<uint8_t>& request) {
                                   return request[1] == 0x06 && request[2] == 0x25 && request[3] == 0x02;
                               }});
        // Grabbed at its middle, turned to the right horizontal, let go.
        ASSERT_TRUE(user_input::DragAt(*keypad.Picture(), wxPoint(232, 193), wxPoint(264, 193)));
        ASSERT_TRUE(WaitFor([&] { return !ui.messages.empty(); }));
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Station Num 1\nDATA Over Range"});
        EXPECT_EQ(drive.sim.GetRegister(0x2502), 2500) << "the drive kept its frequency";
        const size_t polled = drive.sim.RequestLog().size();
        EXPECT_TRUE(WaitFor([&] { return drive.sim.RequestLog().size() > polled + 4; }))
            << "the polling ended";
    });
    OpenKeyPadDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

TEST_P(LiveWindows, SilentDriveStopsBothPanelsWithOneMessage) {
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& status = dynamic_cast<CMonitorStatusDlg&>(dialog);
        auto* start = XRCCTRL(status, CMonitorStatusDlg::kStartButton, wxButton);
        auto* stop = XRCCTRL(status, CMonitorStatusDlg::kStopButton, wxButton);
        auto* tabs = XRCCTRL(status, CMonitorStatusDlg::kPanelsControl, wxNotebook);
        // Start and Stop as the user sees them on each tab: (Start, Stop) enabled.
        auto buttonsOnTabs = [&] {
            std::vector<std::pair<bool, bool>> states;
            for (size_t page = 0; page < tabs->GetPageCount(); ++page) {
                tabs->SetSelection(page);
                states.emplace_back(start->IsEnabled(), stop->IsEnabled());
            }
            tabs->SetSelection(0);
            return states;
        };
        const std::vector<std::pair<bool, bool>> stopped(2, {true, false});
        const std::vector<std::pair<bool, bool>> polling(2, {false, true});
        EXPECT_EQ(buttonsOnTabs(), stopped) << "before the first Start";
        ASSERT_TRUE(user_input::Click(*start));
        ASSERT_TRUE(WaitFor([&] { return status.TerminalPanel()->Terminals() == 0x0041; }));
        EXPECT_EQ(buttonsOnTabs(), polling);
        drive.ExpectTimeouts();
        drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(WaitFor([&] { return !ui.messages.empty(); }));
        EXPECT_TRUE(WaitFor(
            [&] { return !status.StatusPanel()->IsPolling() && !status.TerminalPanel()->IsPolling(); }));
        // Both pollers stopped: nothing of theirs is shown any more.
        for (int i = 0; i < 20; ++i) wxYield();
        EXPECT_EQ(ui.messages, std::vector<std::string>{"TimeOut!"});
        EXPECT_EQ(status.TerminalPanel()->Picture()->Frame().BitmapAt(305, 320), kBmpLampGreen)
            << "the last lamps stay";
        EXPECT_TRUE(start->IsEnabled() && !stop->IsEnabled()) << "stopped, as after Stop";
        EXPECT_EQ(buttonsOnTabs(), stopped) << "on both tabs";
        tabs->SetSelection(1);
        Screenshot(status, "r640_terminal_stopped");

        // The user starts again once the drive answers, and stops.
        drive.sim.ClearFaults();
        drive.sim.SetRegister(0x2522, 0x0003);
        ASSERT_TRUE(user_input::Click(*start));
        ASSERT_TRUE(WaitFor([&] { return status.TerminalPanel()->Terminals() == 0x0003; }));
        EXPECT_EQ(buttonsOnTabs(), polling);
        ASSERT_TRUE(user_input::Click(*stop));
        ASSERT_TRUE(WaitFor([&] { return !status.StatusPanel()->IsPolling(); }));
        EXPECT_EQ(buttonsOnTabs(), stopped);
        EXPECT_EQ(ui.messages.size(), 1u);
    });
    OpenMonitorStatusDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

// Another device on the line while the status window polls, its Start
// clicked through the X server: a line that never falls quiet (a 0x01 that
// may begin a frame every 5 ms, the drive answering) is told as a busy line
// with no request sent; a silent drive while another device's bytes (0x00,
// no frame) come every 20 ms is told as no whole reply while another device
// was heard. One box each, never a bare "Communication error!" or
// "TimeOut!". A busy machine may hold the talker back for a lull, in which
// a poll rightly goes out: such a run tells nothing and is made again.
TEST_P(LiveWindows, StatusPollsOnALineAnotherDeviceUsesTellThatDevice) {
    const struct {
        const char* what;
        drivesim::Chatter talker;
        bool silent;
        int text;
    } cases[] = {
        {"a line that never falls quiet", {.bytes = {0x01}, .every = std::chrono::milliseconds(5)}, false,
         kStrLineBusy},
        {"a silent drive while another device sends", {.bytes = {0x00}, .every = std::chrono::milliseconds(20)},
         true, kStrOtherTalker},
    };
    const auto lull = std::chrono::nanoseconds(kPeerFrameStallNs) - std::chrono::milliseconds(10);
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& status = dynamic_cast<CMonitorStatusDlg&>(dialog);
        auto* start = XRCCTRL(status, CMonitorStatusDlg::kStartButton, wxButton);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (int run = 0;; ++run) {
                ui.messages.clear();
                drive.sim.ClearFaults();
                drive.transport.SetReplyTimeout(kReplyPatienceMs);
                ASSERT_TRUE(WaitFor([&] { return start->IsEnabled(); }));
                ASSERT_TRUE(user_input::Click(*start));
                ASSERT_TRUE(WaitFor([&] { return status.StatusPanel()->IsPolling(); }));
                const size_t polled = drive.sim.RequestLog().size();
                ASSERT_TRUE(WaitFor([&] { return drive.sim.RequestLog().size() > polled + 2; }));
                drive.ExpectTimeouts();
                if (c.silent) drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
                drive.sim.StartChatter(c.talker);
                ASSERT_TRUE(WaitFor([&] { return !ui.messages.empty(); }));
                EXPECT_TRUE(WaitFor([&] { return !status.StatusPanel()->IsPolling(); }));
                drive.sim.StopChatter();
                for (int i = 0; i < 20; ++i) wxYield();
                if (!c.silent && run < 8 && LongestQuiet(drive.sim.WriteLog(), c.talker.bytes) >= lull) continue;
                EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(c.text)});
                break;
            }
        }
        drive.sim.ClearFaults();
    });
    OpenMonitorStatusDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

// A drive that answers 300 ms late keeps no window waiting: the polls wait on
// their worker while the window goes on handling its events. An event the
// window handles while a request has no reply yet proves it; on a busy
// machine the reply may come before the event is handled, so the user tries
// again with the next request. A window that waited for the drive would never
// handle an event before the reply.
TEST_P(LiveWindows, SlowDriveLeavesTheWindowResponsive) {
    drive.transport.SetReplyTimeout(kReplyPatienceMs);
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = 300, .times = -1});
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto handledWhileAwaited = [&] {
            const std::vector<drivesim::LoggedRequest> log = drive.sim.RequestLog();
            if (log.empty() || log.back().replyLastByte) return false;
            const size_t waiting = log.size();
            // Shared with the handler, which outlives this try when it comes late.
            auto awaited = std::make_shared<std::optional<bool>>();
            dialog.CallAfter([&sim = drive.sim, waiting, awaited] {
                *awaited = !sim.RequestLog().at(waiting - 1).replyLastByte;
            });
            EXPECT_TRUE(WaitFor([&] { return awaited->has_value(); })) << "the window handles no events";
            return awaited->value_or(false);
        };
        EXPECT_TRUE(WaitFor(handledWhileAwaited)) << "handled while the reply was still awaited";
        EXPECT_TRUE(ui.messages.empty());
    });
    OpenKeyPadDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
}

// Presses while a command is under way, on a line whose replies come
// 300 ms late: repeated presses give one write; STOP goes next and a RUN
// not yet sent (waiting, or between its read and its write) does not go
// out, which a box tells after STOP; a second STOP while the first is under
// way adds nothing.
TEST_P(LiveWindows, ControlPressesWhileACommandIsUnderWay) {
    drive.transport.SetReplyTimeout(kReplyPatienceMs);
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& control = dynamic_cast<CMonitorControlDlg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return XRCCTRL(control, "IDC_JOG_FORWARD", wxButton)->IsEnabled(); }));
        live_presses::RunPressCases(
            drive.sim, live_presses::ControlPressCases(),
            [&](const std::string& name) {
                wxWindow* button = control.FindWindow(XRCID(name.c_str()));
                return button != nullptr && user_input::Click(*button);
            },
            Boxes());
        Screenshot(control, "r640_monitor_control_presses");
    });
    OpenMonitorControlDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(ui.messages, std::vector<std::string>(2, LoadString(kStrCommandSuperseded)));
}

// The keypad: Return pressed thrice in FREQ.SET writes the frequency once;
// the STOP key after a RUN that waits leaves RUN unsent, and a box says so.
TEST_P(LiveWindows, KeypadPressesWhileACommandIsUnderWay) {
    drive.transport.SetReplyTimeout(kReplyPatienceMs);
    ActOnNextDialog user([&](wxDialog& dialog) {
        auto& keypad = dynamic_cast<CKeyPadDlg&>(dialog);
        ASSERT_TRUE(WaitFor([&] { return keypad.State().dataReady && keypad.FrequencyEdit()->IsEnabled(); }));
        ASSERT_TRUE(user_input::TypeInto(*keypad.FrequencyEdit(), "12.50"));
        live_presses::RunPressCases(
            drive.sim,
            {{"Return thrice", true, {"Return", "Return", "Return"}, live_presses::kFrequency, {1250}},
             {"RUN waiting, STOP", true, {"RUN", "STOP"}, live_presses::kControlWord, {}, true}},
            [&](const std::string& name) {
                if (name == "Return") return user_input::PressKey(keypad, WXK_RETURN);
                const wxPoint key = name == "RUN" ? wxPoint(76, 274) : wxPoint(145, 274);
                return user_input::ClickAt(*keypad.Picture(), key);
            },
            Boxes());
        EXPECT_EQ(drive.sim.GetRegister(live_presses::kControlWord) & 1, 0) << "stopped";
        Screenshot(keypad, "r640_keypad_presses");
    });
    OpenKeyPadDlg(nullptr, drive.transport, fields);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(ui.messages, std::vector<std::string>{LoadString(kStrCommandSuperseded)});
}

// RUN pressed, then Escape while RUN is under way: a RUN that still waited
// behind a poll never goes out and the user is told so; a RUN that was
// running goes out and nothing is said.
TEST_P(LiveWindows, ControlClosedWithACommandUnderWay) {
    const struct {
        const char* what;
        bool behindPoll;
        std::vector<uint16_t> writes;
        std::vector<std::string> messages;
    } cases[] = {{"RUN waiting", true, {}, {LoadString(kStrCommandNotSent)}},
                 {"RUN running", false, {0x0001}, {}}};
    drive.transport.SetReplyTimeout(kReplyPatienceMs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        drive.sim.ClearFaults();
        drive.sim.SetRegister(live_presses::kControlWord, 0);
        live_presses::ReleaseWhenClosing release(drive.sim);
        ActOnNextDialog user([&](wxDialog& dialog) {
            auto& control = dynamic_cast<CMonitorControlDlg&>(dialog);
            ASSERT_TRUE(WaitFor([&] { return XRCCTRL(control, "IDC_JOG_FORWARD", wxButton)->IsEnabled(); }));
            control.Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
                if (!event.IsShown()) release.Closing();
                event.Skip();
            });
            drive.sim.ClearLog();
            ASSERT_TRUE(live_presses::PressFirst(drive.sim, c.behindPoll, [&] {
                if (!user_input::Click(*XRCCTRL(control, "IDC_RUN", wxButton))) return false;
                user_input::HandleEventsSent();
                return true;
            }));
            ASSERT_TRUE(user_input::PressEscape(control));
            ASSERT_TRUE(WaitFor([&] { return !control.IsModal(); }));
        });
        OpenMonitorControlDlg(nullptr, drive.transport, fields);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(WaitFor([&] { return ui.messages.size() >= c.messages.size(); }));
        for (int i = 0; i < 20; ++i) wxYield();
        EXPECT_EQ(ui.messages, c.messages);
        EXPECT_EQ(live_presses::WritesTo(drive.sim, live_presses::kControlWord), c.writes);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, LiveWindows, testing::Bool(),
                         [](const auto& i) { return i.param ? "DriveWithGaps" : "WholeMap"; });

}  // namespace
