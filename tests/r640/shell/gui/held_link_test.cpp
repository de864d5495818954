// The R640 program's commands that share the link with auto-refresh, and the
// watchdog's and Close's answers as the user meets them: the refresh is held
// while a command talks to the drive, a watchdog message is no second tick,
// a close asked while a command waits for a pass comes after the command, a
// refresh turned off mid-pass stops at the next exchange, and a save that
// fails keeps the project open. Commands run from a running event loop, as in
// the program, so that a command waiting for a pass lets the window handle
// events meanwhile.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>

#include "linked_program.h"
#include "r640/link/ui/station_dlgs.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/command_table.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/station_select_dlg.h"
#include "support/gui/window_probe.h"

using namespace r640;

namespace {

class HeldLink : public LinkedProgram {
protected:
    // Auto-refresh of station 1 running, replies awaited for `replyTimeoutMs`.
    void StartRefresh(uint32_t replyTimeoutMs = kReplyPatienceMs) {
        StartLinked({1});
        session.Frame().Transport().SetReplyTimeout(replyTimeoutMs);
        session.dialogs.Expect(PressButton(wxID_OK));
        session.Command(cmd::AutoRefresh);
        ASSERT_TRUE(session.Frame().IsPolling());
    }
    // An answer that notes whether the refresh is held while the dialog is up.
    ScriptedDialogs::Answer NoteHold(ScriptedDialogs::Answer answer) {
        return [this, answer](wxDialog* dialog) {
            held.push_back(session.Frame().IsPollingHeld());
            return answer(dialog);
        };
    }

    std::vector<bool> held;
};

TEST_F(HeldLink, CommandsTalkingToTheDriveHoldTheRefresh) {
    StartRefresh();
    // The password dialog comes after the lock read, within the command.
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(NoteHold(CancelDialog()));
    session.CommandFromLoop(cmd::ParamPassword);
    // A Write to a locked drive says so within the write.
    sim.SetRegister(kRegParamPassword, 2);
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(NoteHold(AnswerErrorDialog()));
    session.CommandFromLoop(cmd::Write);
    // Compare asks which values while it holds the link.
    session.dialogs.Expect(NoteHold(CancelDialog()));
    session.CommandFromLoop(cmd::Compare);
    // A group's dialog stays open between its commands; a row's write and
    // Transmit Group hold the link from their station question on.
    session.dialogs.Expect(NoteHold(ActOnScreen([&](wxDialog* dialog) {
        auto* group = dynamic_cast<CParaGroupDlg*>(dialog);
        ASSERT_NE(group, nullptr);
        CParaPage& page = *group->Page(0);
        const struct {
            wxWindow* window;
            int button;
        } writes[] = {{&page, page.Core().ButtonId(0)}, {dialog, 1045}};
        for (const auto& write : writes) {
            session.dialogs.Expect(NoteHold(CancelDialog()));
            EXPECT_TRUE(ClickButton(*write.window, write.button));
            EXPECT_TRUE(
                user_input::WaitFor([&] { return session.dialogs.Pending() == 0u; }, "the station question"));
            EXPECT_FALSE(session.Frame().IsPollingHeld()) << "after the write";
        }
        dialog->EndModal(wxID_CANCEL);
    })));
    session.CommandFromLoop(kGroupCommands[4]);

    EXPECT_EQ(held, (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    EXPECT_FALSE(session.Frame().IsPollingHeld());
    EXPECT_TRUE(session.Frame().IsPolling()) << testing::PrintToString(session.dialogs.texts);
    session.Command(cmd::AutoRefresh);
}

// A tick that falls due while Read asks whether to save, or while its save
// dialog is open, sends nothing and no refresh pass runs: both wait for the
// Read, and the tick runs once it has ended.
TEST_F(HeldLink, ATickDueInsideReadsQuestionsWaitsForTheRead) {
    StartRefresh();
    session.Frame().Document()->SetModifiedFlag(true);
    std::vector<bool> quiet;
    const auto tickInside = [&](ScriptedDialogs::Answer answer) {
        return [&, answer](wxDialog* dialog) {
            const size_t before = sim.RequestLog().size();
            const uint64_t periods = session.Frame().PollPeriodsDone();
            session.Frame().OnWatchdogTick();
            // Two refresh periods have their turn while the question is up;
            // nothing may reach the drive meanwhile.
            const bool turned = user_input::WaitFor(
                [&] { return session.Frame().PollPeriodsDone() >= periods + 2; }, "two refresh periods");
            quiet.push_back(turned && sim.RequestLog().size() == before);
            return answer(dialog);
        };
    };
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(tickInside(AnswerMessageBox(wxID_YES)));
    session.dialogs.Expect(tickInside(AnswerFileDialog(session.Work().File("before-read.rf7"))));
    session.dialogs.Expect(tickInside(AnswerMessageBox(wxID_OK)));
    session.CommandFromLoop(cmd::Read);
    EXPECT_EQ(quiet, std::vector<bool>(3, true));
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    EXPECT_EQ(session.dialogs.texts.back(), "Read sucessful !");
    // The tick that fell due runs once the Read has ended: station 1's
    // liveness register is read.
    EXPECT_TRUE(session.PumpUntil([&] {
        for (const std::string& frame : Frames())
            if (frame.rfind("01 03 25 01", 0) == 0) return true;
        return false;
    }));
    EXPECT_TRUE(session.Frame().IsPolling());
    session.Command(cmd::AutoRefresh);
}

// A command asked for in the middle of a refresh pass waits only for the
// exchange in progress: the drive keeps the pass's third reply until the hold
// has been asked, and the next request on the line is the command's, not the
// pass's fourth.
TEST_F(HeldLink, AHoldAskedMidPassWaitsOnlyForTheExchangeInProgress) {
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .skip = 2});
    StartRefresh();
    ASSERT_TRUE(session.PumpUntil([&] { return sim.RequestLog().size() >= 3; }));
    size_t sentBeforeRelease = 0;
    std::thread drive([&] {
        while (!session.Frame().IsPollingHeld()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sentBeforeRelease = sim.RequestLog().size();
        sim.ReleaseReply();
    });
    // The password command: its hold, its station dialog, then the lock read.
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(CancelDialog());
    session.CommandFromLoop(cmd::ParamPassword);
    drive.join();
    EXPECT_EQ(sentBeforeRelease, 3u);
    const std::vector<std::string> frames = Frames();
    ASSERT_GE(frames.size(), 4u) << testing::PrintToString(frames);
    EXPECT_EQ(frames[3].rfind("01 03 0D 07", 0), 0u) << frames[3];
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    session.Command(cmd::AutoRefresh);
}

// The window manager's close (Alt+F4 through the X server) while a Write
// waits for a refresh pass to give the link up: the Write runs to its end,
// then the window closes as asked, with the save question of the modified
// project.
TEST_F(HeldLink, ACloseAskedWhileACommandWaitsForThePassComesAfterIt) {
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .skip = 2});
    StartRefresh();
    CMainFrame& frame = session.Frame();
    // Values the drive takes: 00-05 and 00-06 differ, 02-00 below 02-01, 10-00 and 10-01 differ.
    for (const auto& [group, entry, value] :
         {std::tuple{0, 4, "0"}, {0, 5, "1"}, {2, 0, "0.0"}, {2, 1, "60.0"}, {10, 0, "0"}, {10, 1, "1"}})
        SetValue(group, entry) = value;
    sim.SetRegister(0x0201, 600);
    frame.Document()->SetModifiedFlag(true);
    ASSERT_TRUE(user_input::WaitUntilReady(frame));
    ASSERT_TRUE(session.PumpUntil([&] { return sim.RequestLog().size() >= 3; }));
    // Each close request notes how many messages had been shown; the first
    // lets the pass's held reply go. Noted beyond the test's body, for a
    // frame that is still open when the program ends.
    auto closes = std::make_shared<std::vector<size_t>>();
    frame.Bind(wxEVT_CLOSE_WINDOW, [this, closes](wxCloseEvent& event) {
        closes->push_back(session.dialogs.texts.size());
        sim.ReleaseReply();
        event.Skip();
    });
    // The user presses Alt+F4 once the Write waits for the pass; a close that
    // never comes lets the reply go after the user's patience.
    bool pressed = false;
    const auto patience = std::chrono::steady_clock::now() + user_input::kPatience;
    TickTimer press([&] {
        if (!pressed && frame.IsPollingHeld()) pressed = user_input::PressKeyInActive(WXK_F4, wxMOD_ALT);
        if (closes->empty() && std::chrono::steady_clock::now() > patience) sim.ReleaseReply();
    });
    press.Start(5);
    // OK to the station and to the Write's message, No to the save question,
    // in whichever order they come.
    const auto answer = [](wxDialog* dialog) {
        const auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box) return PressButton(wxID_OK)(dialog);
        return AnswerMessageBox(box->GetMessage().Contains("save") ? wxID_NO : wxID_OK)(dialog);
    };
    for (int i = 0; i < 3; ++i) session.dialogs.Expect(answer);
    session.CommandFromLoop(cmd::Write);
    press.Stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(session.PumpUntil([&] { return session.App().MainFrame() == nullptr; }));
    EXPECT_EQ(session.dialogs.texts,
              (std::vector<std::string>{"Station Select", "Station Select", "Write successful!",
                                        "The file has been modified,save it or not?"}));
    EXPECT_EQ(*closes, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// Auto-refresh turned off in the middle of a pass: the pass stops before its
// next exchange, so the window waits only for the exchange in progress, and
// nothing the pass read reaches the project.
TEST_F(HeldLink, RefreshTurnedOffMidPassStopsBeforeItsNextExchange) {
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .skip = 2});
    // The held exchange outlasts the user's patience rather than time out.
    StartRefresh(2 * std::chrono::duration_cast<std::chrono::milliseconds>(user_input::kPatience).count());
    const auto values = [&] {
        std::vector<std::string> texts;
        for (const ParamGroup& group : session.Frame().Document()->Groups())
            for (const auto& entry : group.m_entries) {
                texts.push_back(entry.m_strRead);
                texts.push_back(entry.m_strSet);
            }
        return texts;
    };
    const std::vector<std::string> before = values();
    ASSERT_TRUE(session.PumpUntil([&] { return sim.RequestLog().size() >= 3; }));
    // The drive keeps the third reply until the window has asked the pass to
    // stop (or the user's patience ran out).
    std::thread drive([&] {
        const auto patience = std::chrono::steady_clock::now() + user_input::kPatience;
        while (!session.Frame().IsPassAskedToStop() && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sim.ReleaseReply();
    });
    session.CommandFromLoop(cmd::AutoRefresh);
    drive.join();
    EXPECT_FALSE(session.Frame().IsPolling());
    session.Pump();
    EXPECT_EQ(Frames().size(), 3u) << testing::PrintToString(Frames());
    EXPECT_TRUE(values() == before);
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"Station Select"});
}

class ThreeStations : public LinkedProgram {
protected:
    ThreeStations() : LinkedProgram({1, 2, 3}) {}
};

// A drive that goes away under auto-refresh with three stations linked: one
// message says why the refresh ended and names every station that failed.
TEST_F(ThreeStations, ADriveGoneUnderRefreshIsOneMessage) {
    StartLinked({1, 2, 3});
    session.dialogs.Expect(PressButton(wxID_OK));
    session.Command(cmd::AutoRefresh);
    ASSERT_TRUE(session.Frame().IsPolling());
    session.dialogs.texts.clear();
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    session.dialogs.Expect([&](wxDialog* dialog) {
        // The watchdog's timer fires while the message is up.
        session.Frame().OnWatchdogTick();
        return AnswerErrorDialog()(dialog);
    });
    ASSERT_TRUE(session.PumpUntil([&] { return !session.dialogs.texts.empty(); }));
    session.Pump();
    EXPECT_EQ(session.dialogs.texts,
              std::vector<std::string>{"TimeOut!\nThe station num 1,2,3 communcation error!"});
    EXPECT_FALSE(session.Frame().IsPolling());
    EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
    EXPECT_EQ(StatusPane(session, 4), "Unlink");
}

// A drive lost during Read: the Read's one message names the failure and the
// station it dropped; the watchdog's next tick has nothing more to say.
TEST_F(LinkedProgram, ADriveLostDuringReadIsOneMessage) {
    StartLinked({1});
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 5, .times = -1});
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(AnswerErrorDialog());
    session.CommandFromLoop(cmd::Read);
    session.Frame().OnWatchdogTick();
    EXPECT_TRUE(session.PumpUntil([&] { return !session.Frame().IsCheckingStations(); }));
    // The station dialog, then the one message.
    EXPECT_EQ(session.dialogs.texts,
              (std::vector<std::string>{"Read", "TimeOut!\nThe station num 1 communcation error!"}));
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
    EXPECT_EQ(StatusPane(session, 4), "Unlink");
}

// Stations 1 to 3 linked; the drive serves 1 and 3, so 2 is silent.
class SilentSecondStation : public LinkedProgram {
protected:
    SilentSecondStation() : LinkedProgram({1, 3}) {}
};

// Read and Write with the chosen station silent, and the drive gone in the
// middle of a Read: each ends in one message that tells the failure as it is
// and names the stations dropped; the watchdog's next tick has nothing more
// to say about them.
TEST_F(SilentSecondStation, ALostDriveIsOneMessageForEachCommand) {
    const auto choose = [](int index) {
        return ActAndPress(
            [index](wxDialog& dialog) {
                if (auto* read = dynamic_cast<CReadStationDlg*>(&dialog))
                    read->m_station->SetSelection(index);
                if (auto* select = dynamic_cast<CStationSelectDlg*>(&dialog))
                    select->m_station->SetSelection(index);
            },
            wxID_OK);
    };
    struct Case {
        const char* what;
        const char* picture;
        int command;
        int stationIndex;
        drivesim::Fault fault;
        std::string message;
        StationList left;
    };
    const Case cases[] = {
        {"Read of the silent station",
         "read",
         cmd::Read,
         1,
         {},
         "TimeOut!\nThe station num 2 communcation error!",
         {1, 3}},
        {"Write to the silent station",
         "write",
         cmd::Write,
         1,
         {},
         "TimeOut!\nThe station num 2 communcation error!",
         {1, 3}},
        {"drive gone during Read",
         "gone",
         cmd::Read,
         0,
         {.kind = drivesim::FaultKind::DropConnection, .skip = 5},
         "The connection to the drive was closed.\nThe station num 1,2,3 communcation error!",
         {}},
    };
    StartLinked({1, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTransportHolder& transport = session.Frame().Transport();
        if (!transport.IsOpen()) {
            ASSERT_TRUE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
        }
        transport.SetReplyTimeout(kSilentDriveTimeoutMs);
        session.Frame().Fields().m_stations = {1, 2, 3};
        session.Frame().Fields().m_bLinked = 1;
        sim.ClearFaults();
        if (c.fault.kind != drivesim::FaultKind::None) sim.InjectFault(c.fault);
        session.dialogs.texts.clear();
        session.dialogs.Expect(choose(c.stationIndex));
        session.dialogs.Expect(PressButton(wxID_CANCEL, std::string("r640-lost-drive-") + c.picture));
        session.Command(c.command);
        session.Frame().OnWatchdogTick();
        EXPECT_TRUE(session.PumpUntil([&] { return !session.Frame().IsCheckingStations(); }));
        session.Pump();
        EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{c.message});
        EXPECT_EQ(session.dialogs.Pending(), 0u);
        EXPECT_EQ(session.Frame().Fields().m_stations, c.left);
    }
    EXPECT_EQ(StatusPane(session, 4), "Unlink");
}

// The watchdog asks the stations off the window's thread: while the drive
// keeps station 1's reply, the window goes on with its events. A command that
// links the stations meanwhile stands: the tick's answer, that station 3 was
// silent before the command, drops nothing; the stations are asked again once
// the link is free, and station 3 answers now.
TEST_F(SilentSecondStation, ATickUnderWayLeavesTheWindowFreeAndACommandsLinkStands) {
    StartLinked({1, 3});
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
    sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    session.Frame().OnWatchdogTick();
    bool handled = false;
    session.Frame().CallAfter([&] { handled = true; });
    EXPECT_TRUE(session.PumpUntil([&] { return handled; }));
    EXPECT_TRUE(session.Frame().IsCheckingStations());
    {
        // A command links stations 1 and 3 while the tick waits; the tick's
        // answer comes after the command has ended.
        CMainFrame::LinkHold hold(session.Frame());
        session.Frame().Fields().m_stations = {1, 3};
    }
    sim.ReleaseReply();
    EXPECT_TRUE(session.PumpUntil([&] {
        size_t asked = 0;
        for (const std::string& frame : Frames()) asked += frame.rfind("03 03 25 01", 0) == 0;
        return asked == 2 && !session.Frame().IsCheckingStations();
    }));
    session.Pump();
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{});
    EXPECT_EQ(session.Frame().Fields().m_stations, (StationList{1, 3}));
}

// The window closed while the watchdog waits for station 1's reply: the close
// waits for that exchange alone, and station 3 is never asked.
TEST_F(SilentSecondStation, AClosedWindowEndsTheCheckAfterTheExchangeUnderWay) {
    StartLinked({1, 3});
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
    session.Frame().OnWatchdogTick();
    ASSERT_TRUE(session.PumpUntil([&] { return !sim.RequestLog().empty(); }));
    session.Stop();
    sim.ReleaseReply();
    EXPECT_EQ(Frames(), std::vector<std::string>{"01 03 25 01 00 01 DE C6"});
}

// While the message of a dropped station is up, the timer's next tick asks no station.
TEST_F(LinkedProgram, AWatchdogTickDuringItsMessageSendsNothing) {
    StartLinked({1, 3});
    size_t nested = 99;
    session.dialogs.Expect([&](wxDialog* dialog) {
        const size_t before = sim.RequestLog().size();
        session.Frame().OnWatchdogTick();
        nested = sim.RequestLog().size() - before;
        return AnswerErrorDialog()(dialog);
    });
    session.Frame().OnWatchdogTick();
    EXPECT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0; }));
    EXPECT_EQ(nested, 0u);
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"The station num 3 communcation error!"});
    EXPECT_EQ(session.Frame().Fields().m_stations, (StationList{1}));
}

// A tick that finds no station answering leaves the program unlinked: panes,
// commands and timer, with the refresh stopped.
TEST_F(HeldLink, NoStationLeftIsTheStateOfNoLink) {
    StartRefresh();
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    session.dialogs.Expect(AnswerErrorDialog());
    session.Frame().OnWatchdogTick();
    EXPECT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0; }));
    EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
    EXPECT_FALSE(session.Frame().IsPolling());
    EXPECT_FALSE(session.Frame().WatchdogRunning());
    EXPECT_FALSE(session.IsEnabled(cmd::Read));
    EXPECT_FALSE(session.IsEnabled(cmd::AutoRefresh));
    EXPECT_EQ(StatusPane(session, 1), "Version:");
    EXPECT_EQ(StatusPane(session, 2), "Station Num:");
    EXPECT_EQ(StatusPane(session, 4), "Unlink");
    // One message after the station dialog, with the refresh pass's time-out
    // when the pass met the silence before the tick's answer came back.
    ASSERT_EQ(session.dialogs.texts.size(), 2u) << testing::PrintToString(session.dialogs.texts);
    EXPECT_TRUE(session.dialogs.texts.back().ends_with("The station num 1 communcation error!"))
        << session.dialogs.texts.back();
}

// Yes to saving a modified project whose save fails keeps it open, list and tree.
TEST_F(LinkedProgram, CloseWithAFailedSaveKeepsTheProject) {
    StartLinked({1});
    const CR640Doc* shown = session.Frame().Document();
    const unsigned items = session.Frame().ProjectTree()->GetCount();
    session.Frame().Document()->SetModifiedFlag(true);
    const std::string taken = session.Work().File("taken.rf7");
    std::filesystem::create_directory(taken);
    session.dialogs.Expect(AnswerMessageBox(wxID_YES));
    session.dialogs.Expect(AnswerFileDialog(taken));
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::FileClose);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    ASSERT_EQ(session.Frame().Document(), shown);
    EXPECT_NE(session.Frame().View(), nullptr);
    EXPECT_EQ(session.Frame().ProjectTree()->GetCount(), items);
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    session.Frame().Document()->SetModifiedFlag(false);
}

}  // namespace

namespace {

// While the drive keeps a Read waiting for a reply, the window answers the
// desktop's questions (asked every 10 ms, as its tools do); the reply goes
// once it has answered a few, or after the user's patience.
TEST_F(LinkedProgram, TheWindowAnswersWhileTheDriveKeepsAReadWaiting) {
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .skip = 4});
    StartLinked({1});
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    const bool answered = AnswersWhileHeld(
        &session.Frame(), [&] { return sim.RequestLog().size() > 4; }, [&] { sim.ReleaseReply(); },
        [&] { session.CommandFromLoop(cmd::Read); }, user_input::kPatience);
    EXPECT_TRUE(answered);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    EXPECT_EQ(session.dialogs.texts.back(), "Read sucessful !");
}

}  // namespace
