// A drive lost while the monitoring windows poll, as the user meets it: the
// windows opened from the INV menu (and the other live window opened beside
// one of them) through the X server, one station silent from the start or the
// whole drive stopping while they poll. Every window of the group stops, the
// linked stations are checked at once, and one message names the failure and
// the stations dropped; the watchdog's next tick says nothing more, and the
// windows left open no longer offer a dropped station.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "every_live_window.h"
#include "linked_program.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "shared/monitor/live_helpers.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/live_presses.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

using namespace r640;
namespace user = user_input;

namespace {

// The entries of the first station choice within a window.
std::vector<std::string> StationEntriesOf(wxWindow& window) {
    std::vector<std::string> entries;
    auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(XRCID("IDC_STATION")));
    if (choice == nullptr) return entries;
    for (unsigned n = 0; n < choice->GetCount(); ++n) entries.push_back(Std(choice->GetString(n)));
    return entries;
}

// The text the first station choice within a window shows ("" for none).
std::string ShownStationOf(wxWindow& window) {
    auto* choice = dynamic_cast<wxChoice*>(window.FindWindow(XRCID("IDC_STATION")));
    if (choice == nullptr || choice->GetSelection() == wxNOT_FOUND) return {};
    return Std(choice->GetString(static_cast<unsigned>(choice->GetSelection())));
}

std::string ScreenSize() {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The live window opened from the menu closed as the user closes it: by its
// Cancel button, or the keypad, which has none, by its close box once it is
// in front with the focus again. Ended by the program while the window
// manager was still giving the focus back from the message over it, the
// keypad could leave no window active for the next case's keys.
void CloseAsTheUser(wxDialog& dialog) {
    if (wxWindow* cancel = dialog.FindWindow(wxID_CANCEL)) {
        EXPECT_TRUE(user::CloseModal(dialog, cancel));
        return;
    }
    ASSERT_TRUE(user::WaitUntilReady(dialog));
    ASSERT_TRUE(user::AskWindowManagerToClose(dialog));
    EXPECT_TRUE(user::WaitFor([&] { return !dialog.IsModal(); }, "the keypad to close"));
}

// Where the keypad's RUN and STOP/RESET keys lie on its picture.
const live_presses::KeypadKeys kKeypadKeys{wxPoint(76, 274), wxPoint(145, 274)};

// The drive answers as station 2 only.
class LostDrive : public LinkedProgram {
protected:
    LostDrive() : LinkedProgram({2}) {}
    // The program linked to `stations` again (after a case that dropped
    // them), to the drive running again after a case that stopped it; its
    // replies awaited for a silent drive's time-out.
    void LinkAgain(const StationList& stations) {
        CTransportHolder& transport = session.Frame().Transport();
        if (m_driveStopped) {
            transport.Close();
            transport.m_remoteAddress = Loopback(sim.StartTcp());
            m_driveStopped = false;
        }
        if (!transport.IsOpen()) {
            ASSERT_TRUE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
        }
        session.Frame().Fields().m_stations = stations;
        session.Frame().Fields().m_bLinked = 1;
        transport.SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.ClearFaults();
        session.dialogs.texts.clear();
    }
    // The drive stops altogether: its connection goes.
    void StopDrive() {
        sim.Stop();
        m_driveStopped = true;
    }
    // The message box answered with the pointer, kept as a picture named
    // after the case and the screen.
    void ExpectMessage(const std::string& name) {
        session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-lost-drive-" + name + "-" + ScreenSize()));
    }
    // A watchdog tick after the case's one message says nothing more.
    void ExpectNothingFromTheNextTick() {
        const std::vector<std::string> told = session.dialogs.texts;
        session.Frame().OnWatchdogTick();
        EXPECT_TRUE(session.PumpUntil([&] { return !session.Frame().IsCheckingStations(); }));
        session.Pump();
        EXPECT_EQ(session.dialogs.texts, told);
    }

    // The link has ended with the one station it kept: a press in each
    // window left open (a keypad key, Return in FREQ.SET, Status's Start,
    // RUN) sends nothing, and says so.
    void ExpectPressesToldUnlinked(const std::string& what, CKeyPadDlg* keypad, CMonitorStatusDlg* status,
                                   CMonitorControlDlg* control) {
        ASSERT_EQ(session.Frame().Fields().m_bLinked, 0);
        const auto button = [](wxWindow& window, const char* name) {
            return [&window, name] { return user::Click(*window.FindWindow(XRCID(name))); };
        };
        std::vector<std::pair<std::string, std::function<bool()>>> presses;
        if (keypad) {
            presses.emplace_back("RUN-key", [keypad] {
                return live_presses::PressByName(*keypad, keypad->Picture(), kKeypadKeys, "RUN");
            });
            // The frequency in FREQ.SET entered says what the keys say.
            presses.emplace_back("FREQ.SET", [keypad] {
                return user::Click(*keypad->FrequencyEdit()) &&
                       live_presses::PressByName(*keypad, nullptr, kKeypadKeys, "Return");
            });
        }
        if (status) presses.emplace_back("Start", button(*status, CMonitorStatusBase::kStartButton));
        if (control) presses.emplace_back("RUN", button(*control, "IDC_RUN"));
        const size_t logged = sim.RequestLog().size();
        const std::vector<std::string> told = session.dialogs.texts;
        for (const auto& [name, press] : presses) {
            SCOPED_TRACE(name);
            const size_t shown = session.dialogs.texts.size();
            session.dialogs.Expect(
                PressButton(wxID_OK, "r640-lost-drive-" + what + "-then-" + name + "-" + ScreenSize()));
            ASSERT_TRUE(press());
            ASSERT_TRUE(session.PumpUntil(
                [&] { return session.dialogs.texts.size() > shown && session.dialogs.Pending() == 0; }));
            EXPECT_EQ(session.dialogs.texts.back(), "It is not connect with inverter!");
        }
        session.Pump();
        EXPECT_EQ(sim.RequestLog().size(), logged) << "nothing was sent";
        if (status) {
            EXPECT_FALSE(status->StatusPanel()->IsPolling() || status->TerminalPanel()->IsPolling());
        }
        EXPECT_EQ(session.dialogs.texts.size(), told.size() + presses.size());
        session.dialogs.texts = told;
    }

    bool m_driveStopped = false;
};

// The graph monitor opened from the control window is one of its windows:
// a drive that falls silent, or stops altogether, while it records is told
// once too, and its recording ends with the other windows' polling. Once the
// link has so ended, the windows' presses say that it is gone.
TEST_F(LostDrive, OneMessageForTheWindowsOpenTogether) {
    struct Case {
        const char* what;
        const char* menu;     // the INV item
        bool beside;          // the other live window opened beside it
        bool driveStops;      // the drive falls silent, else station 1 is silent from the start
        bool graph = false;   // the graph monitor opened from the control window, recording
        bool killed = false;  // the drive stops altogether (its connection goes)
    };
    const Case cases[] = {
        {"status", "Status", false, false},
        {"control", "Control", false, false},
        {"keypad", "KeyPad", false, false},
        {"status-with-control", "Status", true, false},
        {"status-stopped", "Status", false, true},
        {"control-stopped", "Control", false, true},
        {"keypad-stopped", "KeyPad", false, true},
        {"control-with-status-stopped", "Control", true, true},
        {"status-with-control-stopped", "Status", true, true},
        {"control-with-graph-stopped", "Control", false, true, true},
        {"control-with-status-and-graph-stopped", "Control", true, true, true},
        {"control-with-graph-killed", "Control", false, true, true, true},
        {"control-with-status-and-graph-killed", "Control", true, true, true, true},
    };
    StartLinked({1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Station 1 silent: it is dropped and station 2 stays. The drive
        // stopping: station 2, the only one, is dropped and the link ends.
        const StationList linked = c.driveStops ? StationList{2} : StationList{1, 2};
        const std::string dropped =
            c.driveStops ? "The station num 2 communcation error!" : "The station num 1 communcation error!";
        const StationList left = c.driveStops ? StationList{} : StationList{2};
        LinkAgain(linked);
        const auto told = [&] {
            return !session.dialogs.texts.empty() && !session.Frame().IsCheckingStations();
        };
        UserOpens<wxDialog>(
            [&] {
                ExpectMessage(c.what);
                return user::ChooseFromMenu(session.Frame(), "INV", c.menu);
            },
            [&](wxDialog& dialog) {
                auto* status = dynamic_cast<CMonitorStatusDlg*>(&dialog);
                auto* control = dynamic_cast<CMonitorControlDlg*>(&dialog);
                wxDialog* beside = nullptr;
                if (c.beside && control) {
                    ASSERT_TRUE(user::Click(*control->ShowStatusButton()));
                    beside = status = user::WaitForWindowOf<CMonitorStatusDlg>("the status window");
                } else if (c.beside && status) {
                    ASSERT_TRUE(user::Click(*status->ShowControlButton()));
                    beside = control = user::WaitForWindowOf<CMonitorControlDlg>("the control window");
                }
                ASSERT_EQ(beside != nullptr, c.beside);
                // Beside the status window, the control window meets the
                // silent station first.
                if (status && (c.driveStops || !c.beside)) {
                    ASSERT_TRUE(user::Click(*status->FindWindow(XRCID(CMonitorStatusBase::kStartButton))));
                }
                CGraphMonitorDlg* graph = nullptr;
                if (c.graph) {
                    ASSERT_NE(control, nullptr);
                    ASSERT_TRUE(user::Click(*control->FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
                    graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
                    ASSERT_NE(graph, nullptr);
                    ASSERT_TRUE(
                        user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
                    ASSERT_TRUE(session.PumpUntil([&] { return graph->IsRecording(); }));
                }
                if (c.driveStops) {
                    const size_t before = sim.RequestLog().size();
                    ASSERT_TRUE(session.PumpUntil([&] { return sim.RequestLog().size() >= before + 3; }));
                    if (c.killed) {
                        StopDrive();
                    } else {
                        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
                    }
                }
                ASSERT_TRUE(session.PumpUntil(told));
                // Every window of the group stopped: none meets the failure
                // again to tell it a second time.
                EXPECT_TRUE(session.PumpUntil([&] { return graph == nullptr || !graph->IsRecording(); }));
                session.Frame().OnWatchdogTick();
                EXPECT_TRUE(session.PumpUntil([&] { return !session.Frame().IsCheckingStations(); }));
                session.Pump();
                if (status) {
                    EXPECT_FALSE(status->StatusPanel()->IsPolling() || status->TerminalPanel()->IsPolling());
                    if (!c.driveStops) {
                        EXPECT_EQ(StationEntriesOf(*status), std::vector<std::string>{"2"});
                    }
                }
                if (control) {
                    EXPECT_TRUE(control->PollFailed());
                    if (!c.driveStops) {
                        EXPECT_EQ(StationEntriesOf(*control), std::vector<std::string>{"2"});
                    }
                }
                if (auto* keypad = dynamic_cast<CKeyPadDlg*>(&dialog)) {
                    EXPECT_TRUE(keypad->PollFailed());
                    if (!c.driveStops) {
                        EXPECT_EQ(StationEntriesOf(*keypad), std::vector<std::string>{"2"});
                    }
                }
                // The graph monitor hides on Escape, uncovering the windows under it.
                if (graph) {
                    ASSERT_TRUE(user::PressEscape(*graph));
                    EXPECT_TRUE(
                        user::WaitFor([&] { return !graph->IsShown(); }, "the graph monitor to hide"));
                }
                if (c.driveStops) {
                    ExpectPressesToldUnlinked(c.what, dynamic_cast<CKeyPadDlg*>(&dialog), status, control);
                }
                // On a small screen the window beside may cover the opener's Cancel.
                if (beside) {
                    ASSERT_TRUE(user::Click(*beside->FindWindow(wxID_CANCEL)));
                    EXPECT_TRUE(
                        user::WaitFor([&] { return !beside->IsShown(); }, "the window beside to close"));
                }
                CloseAsTheUser(dialog);
            });
        // A silent drive times out; a stopped one may fail the line first.
        ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
        if (c.killed) {
            // A killed drive's line fails with an error of the line, or is
            // told closed where the link found its end.
            const std::string& box = session.dialogs.texts[0];
            EXPECT_TRUE(EndsWith(box, "!\n" + dropped) ||
                        box == "The connection to the drive was closed.\n" + dropped)
                << box;
        } else {
            EXPECT_EQ(session.dialogs.texts[0], "TimeOut!\n" + dropped);
        }
        EXPECT_EQ(session.dialogs.Pending(), 0u);
        EXPECT_EQ(session.Frame().Fields().m_stations, left);
    }
}

// A press in a live window on a drive that falls silent while no poll is in
// flight: the press's own exchange meets the silence, before anything of it
// went out or at its write. The window stops polling as after a failed poll,
// and the user is told once: the time-out, when nothing went out that the
// command pressed was not sent (for a STOP, that the drive may still run),
// and the station dropped.
TEST_F(LostDrive, APressOnADriveThatFellSilentIsOneMessage) {
    using live_presses::kControlWord;
    using live_presses::ReadFrom;
    // The last read of each window's tick: the control word's, the keypad's
    // monitor values.
    const live_presses::RequestPick controlTickEnd = [](const auto& r) {
        return ReadFrom(r) == kControlWord;
    };
    const live_presses::RequestPick keypadTickEnd = [](const auto& r) { return ReadFrom(r) == 0x2523; };
    const struct {
        const char* what;
        const char* menu;  // the INV item
        // A button of monitor control; RUN, STOP or Return in FREQ.SET of the keypad.
        const char* press;
        bool running;    // the drive runs before the press
        bool fromWrite;  // the drive falls silent at the press's write, else at its first exchange
    } cases[] = {{"control-RUN", "Control", "IDC_RUN", false, false},
                 {"control-STOP", "Control", "IDC_STOP", true, false},
                 {"control-frequency", "Control", "IDC_SET_FREQUENCY", false, false},
                 {"control-STOP-written", "Control", "IDC_STOP", true, true},
                 {"keypad-RUN", "KeyPad", "RUN", false, false},
                 {"keypad-STOP", "KeyPad", "STOP", true, false},
                 {"keypad-FREQ.SET", "KeyPad", "Return", false, false},
                 {"keypad-RUN-written", "KeyPad", "RUN", false, true},
                 {"keypad-FREQ.SET-written", "KeyPad", "Return", false, true}};
    StartLinked({2});
    // Run and frequency by communication, as the keypad's keys and FREQ.SET need them.
    sim.SetRegisters(0x0002, {2, 0, 0, 5, 0});
    sim.SetRegisters(0x000C, {6000, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkAgain({2});
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
        sim.SetRegister(kControlWord, c.running ? 1 : 0);
        const std::string press = c.press;
        UserOpens<wxDialog>(
            [&] { return user::ChooseFromMenu(session.Frame(), "INV", c.menu); },
            [&](wxDialog& dialog) {
                auto* control = dynamic_cast<CMonitorControlDlg*>(&dialog);
                auto* keypad = dynamic_cast<CKeyPadDlg*>(&dialog);
                ASSERT_TRUE(control != nullptr || keypad != nullptr);
                ASSERT_TRUE(session.PumpUntil([&] {
                    return keypad ? keypad->State().commRun && keypad->FrequencyEdit()->IsEnabled()
                                  : dialog.FindWindow(XRCID("IDC_JOG_FORWARD"))->IsEnabled();
                })) << "polled";
                if (press == "Return" || press == "IDC_SET_FREQUENCY") {
                    wxTextCtrl* field =
                        keypad ? keypad->FrequencyEdit() : XRCCTRL(dialog, "IDC_FREQUENCY", wxTextCtrl);
                    ASSERT_NE(field, nullptr);
                    ASSERT_TRUE(user::TypeInto(*field, "12.50"));
                }
                ExpectMessage(std::string("press-") + c.what);
                ASSERT_TRUE(live_presses::PressOnADriveFallingSilent(
                    sim, keypad ? keypadTickEnd : controlTickEnd, c.fromWrite,
                    [&] { session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs); },
                    [&] {
                        return live_presses::PressByName(dialog, keypad ? keypad->Picture() : nullptr,
                                                         kKeypadKeys, press);
                    }));
                // The window has stopped polling and every box has been answered.
                ASSERT_TRUE(session.PumpUntil([&] {
                    return (keypad ? keypad->PollFailed() : control->PollFailed()) &&
                           !session.dialogs.texts.empty() && session.dialogs.Pending() == 0u &&
                           !session.Frame().IsCheckingStations();
                }));
                session.Pump();
                CloseAsTheUser(dialog);
            });
        ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
        const std::string& told = session.dialogs.texts[0];
        EXPECT_EQ(told.rfind("TimeOut!\n", 0), 0u) << told;
        // A STOP that met the silent drive may have left it running, whatever of it went out.
        const bool stop = std::string(c.press).find("STOP") != std::string::npos;
        EXPECT_EQ(told.find(LoadString(kStrCommandNotSent)) != std::string::npos, !stop && !c.fromWrite) << told;
        EXPECT_EQ(told.find(LoadString(kStrStopNotConfirmed)) != std::string::npos, stop) << told;
        EXPECT_TRUE(EndsWith(told, "\nThe station num 2 communcation error!")) << told;
        EXPECT_EQ(session.dialogs.Pending(), 0u);
    }
}

// Compare and the group dialog's Transmit Group against a lost drive tell it
// as Read does: station 1 silent (stations 1 and 2 linked) or the drive
// stopped altogether (station 2 linked alone), the failure and the stations
// it dropped come in one message, the status bar follows, and the
// watchdog's next tick has nothing more to say. After a stopped drive, a
// second Transmit Group sends nothing and says that the link is gone.
TEST_F(LostDrive, CompareAndTransmitGroupTellALostDriveAsReadDoes) {
    struct Case {
        const char* what;
        bool transmit;  // else Compare
        bool killed;    // else station 1 silent
    };
    const Case cases[] = {
        {"compare-silent", false, false},
        {"transmit-silent", true, false},
        {"compare-killed", false, true},
        {"transmit-killed", true, true},
    };
    StartLinked({1, 2});
    ASSERT_TRUE(user::WaitUntilReady(session.Frame()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkAgain(c.killed ? StationList{2} : StationList{1, 2});
        if (c.killed) StopDrive();
        const std::string dropped =
            c.killed ? "The station num 2 communcation error!" : "The station num 1 communcation error!";
        // The station question takes the first station, then the one message.
        const auto expectStationAndMessage = [&] {
            session.dialogs.Expect(PressButton(wxID_OK));
            ExpectMessage(c.what);
        };
        if (c.transmit) {
            UserOpens<CParaGroupDlg>(
                [&] { return user::ChooseFromMenu(session.Frame(), "Parameter", "00-XX"); },
                [&](CParaGroupDlg& dialog) {
                    ASSERT_TRUE(user::WaitUntilReady(dialog));
                    expectStationAndMessage();
                    ASSERT_TRUE(user::Click(*dialog.TransmitButton()));
                    EXPECT_TRUE(
                        user::WaitFor([&] { return session.dialogs.Pending() == 0u; }, "the message"));
                    if (c.killed) {
                        session.dialogs.Expect(PressButton(
                            wxID_OK, std::string("r640-lost-drive-") + c.what + "-again-" + ScreenSize()));
                        ASSERT_TRUE(user::Click(*dialog.TransmitButton()));
                        EXPECT_TRUE(user::WaitFor([&] { return session.dialogs.Pending() == 0u; },
                                                  "the second message"));
                    }
                    EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
                });
        } else {
            UserOpens<CCompareChoiceDlg>(
                [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Compare..."); },
                [&](CCompareChoiceDlg& choice) {
                    ASSERT_TRUE(user::Click(*choice.m_buttons[2]));
                    ASSERT_TRUE(
                        user::WaitFor([&] { return choice.m_buttons[2]->GetValue(); }, "set against read"));
                    expectStationAndMessage();
                    EXPECT_TRUE(user::CloseModal(choice, choice.FindWindow(wxID_OK)));
                });
        }
        ASSERT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0u; }));
        ASSERT_GE(session.dialogs.texts.size(), 2u) << testing::PrintToString(session.dialogs.texts);
        const std::string& message = session.dialogs.texts[1];
        if (c.killed) {
            // Its reason (a closed connection told as closed), then the station dropped.
            EXPECT_TRUE(EndsWith(message, "\n" + dropped) && message.size() > dropped.size() + 2) << message;
            EXPECT_EQ(session.dialogs.texts.size(), c.transmit ? 3u : 2u);
            if (c.transmit) {
                EXPECT_EQ(session.dialogs.texts[2], "It is not connect with inverter!");
            }
            EXPECT_EQ(session.Frame().Fields().m_stations, StationList{});
            EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
            EXPECT_EQ(Std(session.Frame().StatusPaneText(4)), "Unlink");
        } else {
            EXPECT_EQ(message, "TimeOut!\n" + dropped);
            EXPECT_EQ(session.dialogs.texts.size(), 2u) << testing::PrintToString(session.dialogs.texts);
            EXPECT_EQ(session.Frame().Fields().m_stations, StationList{2});
            EXPECT_TRUE(EndsWith(Std(session.Frame().StatusPaneText(2)), ":2"))
                << session.Frame().StatusPaneText(2);
        }
        ExpectNothingFromTheNextTick();
    }
}

// The group dialog stays open between its commands while the watchdog goes
// on checking the link: a tick while it is open drops the silent station at
// once, with its message over the dialog, and the status bar follows.
TEST_F(LostDrive, TheWatchdogChecksWhileAGroupDialogIsOpen) {
    StartLinked({1, 2});
    LinkAgain({1, 2});
    UserOpens<CParaGroupDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "Parameter", "00-XX"); },
        [&](CParaGroupDlg& dialog) {
            ASSERT_TRUE(user::WaitUntilReady(dialog));
            ExpectMessage("watchdog-over-group-dialog");
            session.Frame().OnWatchdogTick();
            EXPECT_TRUE(user::WaitFor(
                [&] { return session.dialogs.Pending() == 0u && !session.Frame().IsCheckingStations(); },
                "the watchdog's message while the dialog is open"));
            EXPECT_EQ(session.Frame().Fields().m_stations, StationList{2});
            EXPECT_TRUE(EndsWith(Std(session.Frame().StatusPaneText(2)), ":2"))
                << session.Frame().StatusPaneText(2);
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
        });
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"The station num 1 communcation error!"});
    ExpectNothingFromTheNextTick();
}

// The drive answers as stations 2 and 3; station 1 is silent.
class StationOneSilent : public LinkedProgram {
protected:
    StationOneSilent() : LinkedProgram({2, 3}) {}
};

// Stations 1 to 3 linked, station 1 dropped by the watchdog, the project
// closed: the control window offers 2 and 3 and shows 2, and the graph
// monitor opened from it samples station 2, the station its settings show;
// the dropped station is never asked.
TEST_F(StationOneSilent, TheGraphSamplesTheStationItShows) {
    StartLinked({1, 2, 3});
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    session.dialogs.Expect(AnswerErrorDialog());
    session.Frame().OnWatchdogTick();
    ASSERT_TRUE(session.PumpUntil(
        [&] { return session.dialogs.Pending() == 0u && !session.Frame().IsCheckingStations(); }));
    ASSERT_EQ(session.Frame().Fields().m_stations, (StationList{2, 3}));
    session.Command(cmd::FileClose);
    ASSERT_EQ(session.Frame().Document(), nullptr);
    UserOpens<CMonitorControlDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
        [&](CMonitorControlDlg& control) {
            EXPECT_EQ(StationEntriesOf(control), (std::vector<std::string>{"2", "3"}));
            ASSERT_TRUE(user::Click(*control.FindWindow(XRCID(CMonitorControlBase::kGraphButton))));
            auto* graph = user::WaitForWindowOf<CGraphMonitorDlg>("the graph monitor");
            ASSERT_NE(graph, nullptr);
            sim.ClearLog();
            ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_START")));
            EXPECT_TRUE(
                session.PumpUntil([&] { return graph->IsRecording() && sim.RequestLog().size() >= 12; }));
            ASSERT_TRUE(user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_PAUSE")));
            EXPECT_TRUE(session.PumpUntil([&] { return !graph->IsRecording(); }));
            EXPECT_EQ(graph->Station(), 2);
            for (const std::string& frame : Frames()) EXPECT_EQ(frame.substr(0, 2), "02") << frame;
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        });
    EXPECT_EQ(session.dialogs.texts.front(), "The station num 1 communcation error!");
}

// The drive answers as stations 1 to 3.
class DroppedStation : public LinkedProgram {
protected:
    DroppedStation() : LinkedProgram({1, 2, 3}) {}

    // Station 1 stops answering; its time-out is a silent drive's, and the
    // one message it brings is answered (kept as the picture `shot`).
    void StationOneFallsSilent(const std::string& shot) {
        session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        session.dialogs.Expect(PressButton(wxID_CANCEL, shot));
        sim.InjectFault({.kind = drivesim::FaultKind::Silence,
                         .times = -1,
                         .when = [](const std::vector<uint8_t>& request) { return request[0] == 1; }});
    }
    // The writes among the requests logged from `from` on.
    std::vector<std::string> WritesFrom(size_t from) const {
        std::vector<std::string> writes;
        const std::vector<std::string> frames = Frames();
        for (size_t n = from; n < frames.size(); ++n) {
            const std::string function = frames[n].substr(3, 2);
            if (function == "06" || function == "10") writes.push_back(frames[n]);
        }
        return writes;
    }
};

// Stations 1 to 3 linked, Control on station 1 with Status beside it and the
// graph recording, all on station 1, which falls silent. The one message
// names the failure and the station dropped; the windows then show no
// station (never station 2, which took station 1's place in the list), and
// RUN, STOP, Set frequency, Status's Start and the graph's Start send nothing
// to any drive and say which station was lost. Once the user has chosen a
// linked station, RUN goes to that station alone.
TEST_F(DroppedStation, AWindowWhoseStationWasDroppedSendsNothingToAnother) {
    StartLinked({1, 2, 3});
    for (uint8_t station : {2, 3}) {
        sim.SetRegister(live_presses::kControlWord, 0, station);
        sim.SetRegister(0x2502, 0, station);
    }
    const std::string lost =
        "Station 1 is no longer linked: nothing was sent. Choose one of the stations of the link.";
    UserOpens<CMonitorControlDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
        [&](CMonitorControlDlg& control) {
            ASSERT_EQ(ShownStationOf(control), "1");
            CMonitorStatusDlg* status = nullptr;
            CGraphMonitorDlg* graph = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenEveryWindowBeside(session, control, status, graph));
            ASSERT_TRUE(session.PumpUntil([&] { return !control.PollFailed(); }));
            ASSERT_EQ(graph->Station(), 1);

            // Station 1 falls silent: one message.
            StationOneFallsSilent("r640-dropped-station-" + ScreenSize());
            ASSERT_TRUE(session.PumpUntil([&] {
                return !session.dialogs.texts.empty() && session.dialogs.Pending() == 0u &&
                       !session.Frame().IsCheckingStations();
            }));
            session.Pump();
            ASSERT_EQ(session.Frame().Fields().m_stations, (StationList{2, 3}));
            EXPECT_EQ(session.dialogs.texts,
                      std::vector<std::string>{"TimeOut!\nThe station num 1 communcation error!"});
            // The windows offer the linked stations and show none of them.
            for (wxWindow* window : {static_cast<wxWindow*>(&control), static_cast<wxWindow*>(status)}) {
                EXPECT_EQ(StationEntriesOf(*window), (std::vector<std::string>{"2", "3"}));
                EXPECT_EQ(ShownStationOf(*window), "")
                    << "the window shows a station the user did not choose";
            }
            session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);

            // Every press sends nothing and names the station lost.
            ASSERT_TRUE(
                user::TypeInto(*control.FindWindow(XRCID(CMonitorControlDlg::kFrequencyControl)), "50.00"));
            const size_t logged = sim.RequestLog().size();
            const std::vector<std::pair<std::string, std::function<bool()>>> presses{
                {"RUN", [&] { return user::Click(*control.FindWindow(XRCID("IDC_RUN"))); }},
                {"STOP", [&] { return user::Click(*control.FindWindow(XRCID("IDC_STOP"))); }},
                {"Set",
                 [&] { return user::Click(*control.FindWindow(XRCID(CMonitorControlDlg::kSetButton))); }},
                {"status-Start",
                 [&] { return user::Click(*status->FindWindow(XRCID(CMonitorStatusBase::kStartButton))); }},
                {"graph-Start",
                 [&] {
                     return user::ClickTool(*graph->Toolbar(), CGraphMonitorDlg::CommandId("ID_GRAPH_START"));
                 }},
            };
            for (const auto& [name, press] : presses) {
                SCOPED_TRACE(name);
                const size_t shown = session.dialogs.texts.size();
                session.dialogs.Expect(
                    PressButton(wxID_OK, "r640-dropped-station-then-" + name + "-" + ScreenSize()));
                ASSERT_TRUE(press());
                const bool told = session.PumpUntil(
                    [&] { return session.dialogs.texts.size() > shown && session.dialogs.Pending() == 0u; });
                // No message: the press went out, to a drive the user did not choose.
                EXPECT_TRUE(told) << "no message: the press went out: "
                                  << testing::PrintToString(WritesFrom(logged));
                if (!told) break;
                EXPECT_EQ(session.dialogs.texts.back(), lost);
            }
            EXPECT_FALSE(graph->IsRecording());
            // The graph monitor hides on Escape, uncovering the windows under it.
            ASSERT_TRUE(user::PressEscape(*graph));
            ASSERT_TRUE(user::WaitFor([&] { return !graph->IsShown(); }, "the graph monitor to hide"));
            session.Pump();
            EXPECT_EQ(WritesFrom(logged), std::vector<std::string>{}) << "nothing was written to any drive";
            for (uint8_t station : {2, 3}) {
                EXPECT_EQ(sim.GetRegister(live_presses::kControlWord, station), 0)
                    << "station " << int(station);
                EXPECT_EQ(sim.GetRegister(0x2502, station), 0) << "station " << int(station);
            }
            EXPECT_FALSE(status->StatusPanel()->IsPolling() || status->TerminalPanel()->IsPolling());

            // The user chooses a linked station: RUN goes to it, and to no other.
            auto* choice = dynamic_cast<wxChoice*>(control.FindWindow(XRCID("IDC_STATION")));
            ASSERT_NE(choice, nullptr);
            const int popups = user::PopupsShown();
            ASSERT_TRUE(user::Click(*choice));
            ASSERT_TRUE(user::WaitForPopup(popups));
            ASSERT_TRUE(user::PressKeyInActive(WXK_DOWN));
            ASSERT_TRUE(user::PressKeyInActive(WXK_RETURN));
            ASSERT_TRUE(user::WaitFor([&] { return !ShownStationOf(control).empty(); }, "a station chosen"));
            const int chosen = std::stoi(ShownStationOf(control));
            const int other = chosen == 2 ? 3 : 2;
            const size_t beforeRun = sim.RequestLog().size();
            ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_RUN"))));
            EXPECT_TRUE(user::WaitFor(
                [&] {
                    return (sim.GetRegister(live_presses::kControlWord, static_cast<uint8_t>(chosen)) & 1) ==
                           1;
                },
                "the chosen station to run"));
            session.Pump();
            for (const std::string& write : WritesFrom(beforeRun)) {
                EXPECT_EQ(write.substr(0, 2), chosen == 2 ? "02" : "03") << write;
            }
            EXPECT_EQ(sim.GetRegister(live_presses::kControlWord, static_cast<uint8_t>(other)), 0);
            EXPECT_EQ(session.dialogs.texts.size(), 1u + presses.size())
                << testing::PrintToString(session.dialogs.texts);
            ASSERT_TRUE(user::Click(*status->FindWindow(wxID_CANCEL)));
            EXPECT_TRUE(user::WaitFor([&] { return !status->IsShown(); }, "the status window to close"));
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        });
}

// The keypad on station 1 of stations 1 to 3, which falls silent: after
// the one message the keypad shows no station, and its RUN and STOP keys and
// FREQ.SET send nothing to any drive and say which station was lost.
TEST_F(DroppedStation, AKeypadWhoseStationWasDroppedSendsNothingToAnother) {
    StartLinked({1, 2, 3});
    // Run and frequency by communication, as the keypad's keys and FREQ.SET need them.
    sim.SetRegisters(0x0002, {2, 0, 0, 5, 0});
    sim.SetRegisters(0x000C, {6000, 0});
    for (uint8_t station : {2, 3}) sim.SetRegister(live_presses::kControlWord, 0, station);
    UserOpens<CKeyPadDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "KeyPad"); },
        [&](CKeyPadDlg& keypad) {
            ASSERT_TRUE(session.PumpUntil(
                [&] { return keypad.State().commRun && keypad.FrequencyEdit()->IsEnabled(); }));
            ASSERT_EQ(ShownStationOf(keypad), "1");
            StationOneFallsSilent("r640-keypad-dropped-station-" + ScreenSize());
            ASSERT_TRUE(session.PumpUntil([&] {
                return keypad.PollFailed() && !session.dialogs.texts.empty() &&
                       session.dialogs.Pending() == 0u && !session.Frame().IsCheckingStations();
            }));
            session.Pump();
            ASSERT_EQ(session.Frame().Fields().m_stations, (StationList{2, 3}));
            EXPECT_EQ(StationEntriesOf(keypad), (std::vector<std::string>{"2", "3"}));
            EXPECT_EQ(ShownStationOf(keypad), "") << "the keypad shows a station the user did not choose";
            session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
            ASSERT_TRUE(user::TypeInto(*keypad.FrequencyEdit(), "50.00"));
            const size_t logged = sim.RequestLog().size();
            for (const char* key : {"RUN", "STOP", "Return"}) {
                SCOPED_TRACE(key);
                const size_t shown = session.dialogs.texts.size();
                session.dialogs.Expect(PressButton(
                    wxID_OK, std::string("r640-keypad-dropped-station-then-") + key + "-" + ScreenSize()));
                // The frequency in FREQ.SET entered, or a key of the picture clicked.
                const bool field = std::string(key) == "Return";
                if (field) {
                    ASSERT_TRUE(user::Click(*keypad.FrequencyEdit()));
                }
                ASSERT_TRUE(
                    live_presses::PressByName(keypad, field ? nullptr : keypad.Picture(), kKeypadKeys, key));
                const bool told = session.PumpUntil(
                    [&] { return session.dialogs.texts.size() > shown && session.dialogs.Pending() == 0u; });
                EXPECT_TRUE(told) << "no message: the press went out: "
                                  << testing::PrintToString(WritesFrom(logged));
                if (!told) break;
                EXPECT_EQ(
                    session.dialogs.texts.back(),
                    "Station 1 is no longer linked: nothing was sent. Choose one of the stations of the "
                    "link.");
            }
            session.Pump();
            EXPECT_EQ(WritesFrom(logged), std::vector<std::string>{}) << "nothing was written to any drive";
            for (uint8_t station : {2, 3}) {
                EXPECT_EQ(sim.GetRegister(live_presses::kControlWord, station), 0)
                    << "station " << int(station);
            }
            CloseAsTheUser(keypad);
        });
}

}  // namespace
