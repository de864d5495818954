// The R640 program's drive commands as a user meets them, against the
// simulated drive on 127.0.0.1 (and on a pseudo-terminal for the hand-over).
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drivesim/drive_sim.h"
#include "linked_program.h"
#include "r640/shell/command_table.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/ui/r640_view.h"
#include "r640_session.h"
#include "shared/base/ui_services.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/station_select_dlg.h"
#include "support/frame_text.h"
#include "shared/ui/wx_text.h"
#include "support/gui/pending_paint.h"
#include "support/gui/user_input.h"
#include "support/loopback.h"

using namespace r640;

namespace {

TEST_F(LinkedProgram, ReadTakesEveryValueOfTheChosenStation) {
    StartLinked({1});
    sim.SetRegister(0x0003, 4);
    session.Frame().Document()->m_paramChanged.fill(1);
    session.dialogs.Expect(PressButton(wxID_OK, "r640-read-station"));
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    session.Command(cmd::Read);
    EXPECT_EQ(SetValue(0, 2), "4");
    EXPECT_EQ(session.Frame().Document()->m_paramChanged[0], 0);
    EXPECT_EQ(StatusPane(session, 1), "Version:1.500");
    EXPECT_EQ(session.dialogs.texts.back(), "Read sucessful !");
    EXPECT_EQ(session.Frame().Fields().m_bReading, 0);
    Screenshot("r640-after-read");
}

// The progress window as Read and Write show it at a group: over the frame,
// its step text whole even for the highest station number.
TEST_F(LinkedProgram, ReadAndWriteShowTheirStepInTheProgressWindow) {
    StartLinked({1});
    CProgressDlg& progress = session.Frame().Progress();
    const struct {
        int caption;
        const char* picture;
    } steps[] = {{kStrReading, "r640-progress-read"}, {kStrWriting, "r640-progress-write"}};
    for (const auto& step : steps) {
        const std::string text = GroupStepText(step.caption, 7, 247);
        Ui().ReportProgress(text, 7, kGroupCount);
        // The line widens at once; the window grows as the window manager
        // carries out the program's resize, which may come after the window
        // was mapped at its earlier width: between the two, the program and
        // the X server agree on that width. So the window counts as at its
        // final size once it holds its line, placed where and as large as the
        // program has it.
        auto* line = XRCCTRL(progress, CProgressDlg::kTextControl, wxStaticText);
        // Placed at its final size, and its map handled (a late map would show it again after Hide).
        const auto grown = [&] {
            const user_input::WindowOnScreen seen = user_input::Observe(progress);
            return progress.IsShownOnScreen() && seen.mapped && seen.placed &&
                   line->GetRect().GetRight() <= progress.GetClientSize().GetWidth();
        };
        ASSERT_TRUE(session.PumpUntil(grown)) << "the step line reaches " << line->GetRect().GetRight()
                                              << " in a window " << progress.GetClientSize().GetWidth()
                                              << " wide";
        user_input::HandleEventsSent();
        EXPECT_EQ(progress.m_strText, wxString::FromUTF8(text));
        EXPECT_EQ(progress.m_ctlProgress->GetValue(), 7);
        // The highest station number is whole, not cut at the window's edge.
        EXPECT_LE(line->GetTextExtent(progress.m_strText).GetWidth(), line->GetSize().GetWidth());
        EXPECT_TRUE(grown()) << "the step line reaches " << line->GetRect().GetRight() << " in a window "
                             << progress.GetClientSize().GetWidth() << " wide";
        Screenshot(step.picture, &progress);
        Ui().ReportProgress({}, -1, kGroupCount);
        session.Pump();
        EXPECT_FALSE(progress.IsShown()) << step.picture;
    }
}

class TwoStations : public LinkedProgram {
protected:
    TwoStations() : LinkedProgram({1, 3}) {}
};

// The lock read and its closing read of two words, then the refusal.
TEST_F(TwoStations, WriteToALockedStationSendsOnlyTheCheckedLockRead) {
    StartLinked({1, 3});
    sim.SetRegister(kRegParamPassword, 2, 3);
    sim.ClearLog();
    session.dialogs.Expect(ActAndPress(
        [](wxDialog& dialog) {
            auto& select = dynamic_cast<CStationSelectDlg&>(dialog);
            select.m_station->SetSelection(1);
        },
        wxID_OK));
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::Write);
    EXPECT_EQ(Frames(), (std::vector<std::string>{"03 03 0D 07 00 01 36 85", "03 03 0D 07 00 02 76 84"}));
    EXPECT_EQ(session.dialogs.texts,
              std::vector<std::string>{"The station num 3 has exist password, can't write parameter value!"});
}

TEST_F(LinkedProgram, TheWatchdogDropsASilentStationWithOneMessage) {
    StartLinked({1, 3});
    session.Frame().UpdateStatusPanes(2, "1,3");
    session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-watchdog-message"));
    session.Frame().OnWatchdogTick();
    EXPECT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0; }));
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"The station num 3 communcation error!"});
    EXPECT_EQ(StatusPane(session, 2), "Station Num:1");
    EXPECT_EQ(session.Frame().Fields().m_stations, (StationList{1}));
    EXPECT_TRUE(session.IsEnabled(cmd::Read));
}

TEST_F(LinkedProgram, AutoRefreshKeepsTheListInStepUntilSwitchedOff) {
    StartLinked({1});
    EXPECT_TRUE(session.IsEnabled(cmd::AutoRefresh));
    session.dialogs.Expect(PressButton(wxID_OK));
    session.Command(cmd::AutoRefresh);
    ASSERT_TRUE(session.Frame().IsPolling());
    sim.SetRegister(0x0003, 6);
    EXPECT_TRUE(session.PumpUntil([&] { return SetValue(0, 2) == "6"; }));
    session.Command(cmd::AutoRefresh);
    EXPECT_FALSE(session.Frame().IsPolling());
    EXPECT_EQ(session.Frame().Fields().m_bAutoRefresh, 0);
}

TEST_F(LinkedProgram, AFailingAutoRefreshStopsWithOneMessage) {
    StartLinked({1});
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::AutoRefresh);
    session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    EXPECT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0; }));
    session.Pump(20);
    EXPECT_FALSE(session.Frame().IsPolling());
    EXPECT_EQ(session.dialogs.texts.size(), 2u);
}

TEST_F(LinkedProgram, ClosingStopsAutoRefreshBeforeTheSaveQuestion) {
    StartLinked({1});
    session.dialogs.Expect(PressButton(wxID_OK));
    session.Command(cmd::AutoRefresh);
    ASSERT_TRUE(session.Frame().IsPolling());
    session.Frame().Document()->SetModifiedFlag(true);
    bool pollingAtQuestion = true;
    session.dialogs.Expect([&](wxDialog* dialog) {
        pollingAtQuestion = session.Frame().IsPolling();
        return AnswerMessageBox(wxID_CANCEL)(dialog);
    });
    session.Frame().Close();
    session.Pump();
    EXPECT_FALSE(pollingAtQuestion);
    ASSERT_NE(session.App().MainFrame(), nullptr);
    session.Frame().Document()->SetModifiedFlag(false);
}

TEST(R640Handover, ModeTwoLinksToTheHandedStationWithoutWatchdog) {
    drivesim::DriveSim sim(drivesim::R640Options(1));
    const std::string port = sim.StartPty();
    R640Session session;
    std::ofstream(session.RunFolder().File("curfile.ini")) << "2\n" << port << "\n9600\n801\n1\n1\n";
    ASSERT_TRUE(session.Start());
    CMainFrame& frame = session.Frame();
    EXPECT_EQ(frame.Fields().m_bLinked, 1);
    EXPECT_FALSE(frame.WatchdogRunning());
    ASSERT_NE(frame.View(), nullptr);
    EXPECT_EQ(frame.Values().m_nBaseFreq, 1);
    EXPECT_EQ(StatusPane(session, 1), "Version:1.500");
    EXPECT_EQ(StatusPane(session, 2), "Station Num:1");
    EXPECT_EQ(StatusPane(session, 4), "Online");
    EXPECT_FALSE(std::filesystem::exists(session.RunFolder().File("curfile.ini")));
    std::ifstream saved(session.ConfigFolder().File(std::string(R640Session::kUserFolder) + "rcomfile.ini"));
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str(), port + "\n1\n120\n1\n");
    Screenshot("r640-handover-online");
}

}  // namespace

namespace {

// The screen rectangle of the list's rows from `first` to `last`, within
// the part of the list that shows rows.
wxRect RowsOnScreen(CParameterListCtrl& list, int first, int last) {
    wxRect top;
    wxRect bottom;
    if (!list.GetSubItemRect(first, 0, top) || !list.GetSubItemRect(last, list.GetColumnCount() - 1, bottom))
        return {};
    // The rectangles are those of the list's window of rows, below its header.
    wxWindow* rows = nullptr;
    for (wxWindow* child : list.GetChildren()) {
        if (!rows || child->GetSize().y > rows->GetSize().y) rows = child;
    }
    if (!rows) return {};
    const wxRect whole(rows->ClientToScreen(top.GetTopLeft()), rows->ClientToScreen(bottom.GetBottomRight()));
    return whole.Intersect(rows->GetScreenRect());
}

}  // namespace

// Transmit Group from the group dialog over the list of every group, its
// rows marked as edited: once the drive has taken the group, the rows of the
// written group wait to be painted again, without their marks, and no other
// part of the list does (a long list is not painted again for one group).
TEST_F(LinkedProgram, TransmitGroupPaintsTheWrittenGroupsRowsAgainAndNoOthers) {
    StartLinked({1});
    HoldValuesWriteChecksPass();
    CR640View* view = session.Frame().View();
    ASSERT_NE(view, nullptr);
    CR640Doc& project = *session.Frame().Document();
    const int entries = static_cast<int>(project.Groups()[0].m_entries.size());
    for (int position = 0; position < entries; ++position) project.m_paramChanged[static_cast<size_t>(position)] = 1;
    const int heading = view->Rows().HeadingRow(0);
    ASSERT_GE(heading, 0) << "the list shows every group";
    UserOpens<CParaGroupDlg>(
        [&] { return user_input::ChooseFromMenu(session.Frame(), "Parameter", "00-XX"); },
        [&](CParaGroupDlg& dialog) {
            ASSERT_TRUE(user_input::WaitUntilReady(dialog));
            const wxRect written = RowsOnScreen(*view->List(), heading + 1, heading + entries);
            ASSERT_FALSE(written.IsEmpty());
            // The station, taken over the group dialog, then the message,
            // answered without being shown: a box that closes leaves the
            // window system's exposure of what it covered, which has nothing
            // to do with the write.
            bool pressed = false;
            std::vector<std::string> shown;
            const auto unseen = [&shown](wxDialog* box) {
                shown.push_back(Std(box->GetTitle()));
                if (auto* message = dynamic_cast<CMessageDlg*>(box)) shown.back() += ": " + Std(message->m_strText);
                if (auto* error = dynamic_cast<CErrorDlg*>(box)) shown.back() += ": " + Std(error->m_strText);
                return static_cast<int>(wxID_OK);
            };
            session.dialogs.Expect(ActAndPress(nullptr, wxID_OK));
            session.dialogs.Expect(unseen);
            PendingAgainst pending;
            dialog.CallAfter([&] {
                session.Pump();
                PaintPendingAgainst(session.Frame(), wxRect());  // what waited before the press
                wxCommandEvent click(wxEVT_BUTTON, dialog.TransmitButton()->GetId());
                click.SetEventObject(dialog.TransmitButton());
                dialog.TransmitButton()->ProcessWindowEvent(click);
                pending = PaintPendingAgainst(session.Frame(), written);
                pressed = true;
            });
            ASSERT_TRUE(user_input::WaitFor([&] { return pressed; }, "Transmit Group's end"));
            EXPECT_EQ(session.dialogs.Pending(), 0u) << testing::PrintToString(shown);
            EXPECT_TRUE(pending.whole) << "the written group's rows wait to be painted again";
            EXPECT_FALSE(pending.outside) << "more than the written group's rows waits to be painted";
            EXPECT_TRUE(user_input::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
        });
    int cleared = 0;
    for (int position = 0; position < entries; ++position)
        cleared += project.m_paramChanged[static_cast<size_t>(position)] == 0 ? 1 : 0;
    EXPECT_GT(cleared, 0) << "the write cleared the marks of what went out";
    int writes = 0;
    for (const std::string& function : Functions()) writes += function == "06" || function == "10" ? 1 : 0;
    EXPECT_GT(writes, 0) << "the group reached the drive";
}
