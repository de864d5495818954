// The R640 frame's other commands as a user meets them: the windows of other
// parts through their slots, help, the password commands, Connect, and Read
// of a modified project.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "drivesim/drive_sim.h"
#include "linked_program.h"
#include "r640/shell/command_table.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/r640_view.h"
#include "r640_session.h"
#include "shared/base/program_folder.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"
#include "support/frame_text.h"
#include "support/loopback.h"

using namespace r640;

namespace {

// Two ways lead to the same slot: a double click, which passes a row, and the group command, which
// passes none. A recording lambda stands in for the pages, so no dialog opens and the arguments
// can be checked.
TEST(R640Commands, ADoubleClickOpensTheGroupOfTheRowThroughItsSlot) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    CMainFrame& frame = session.Frame();
    // With the slot empty the group command is greyed even though a project is open. Only the slot
    // changes before the second check, so the command's state must follow it.
    frame.Hooks().openParaGroup = {};
    EXPECT_FALSE(session.IsEnabled(kGroupCommands[1]));
    std::vector<std::pair<int, int>> opened;
    frame.Hooks().openParaGroup = [&](const HookContext& context, int group, int row) {
        EXPECT_EQ(context.document, frame.Document());
        opened.emplace_back(group, row);
        return true;
    };
    EXPECT_TRUE(session.IsEnabled(kGroupCommands[1]));
    // The first entry of group 01 with every group listed: after group 00's heading and
    // entries, and group 01's heading.
    const int row = static_cast<int>(frame.Document()->Groups()[0].m_entries.size()) + 2;
    CParameterListCtrl* list = frame.View()->List();
    wxRect cell;
    ASSERT_TRUE(list->GetSubItemRect(row, 1, cell));
    wxUIActionSimulator user;
    // The simulator moves the real pointer, so the cell's place is turned into screen coordinates
    // through the window of rows. Going 20 pixels in and half the height down lands inside the
    // cell, not on its border.
    user.MouseMove(list->RowsWindow()->ClientToScreen(cell.GetPosition() + wxPoint(20, cell.height / 2)));
    user.MouseDblClick();
    // The double click comes back through the event loop, so the slot has run only after pumping.
    // The size check then catches a slot called twice for one double click.
    EXPECT_TRUE(session.PumpUntil([&] { return !opened.empty(); }));
    ASSERT_EQ(opened.size(), 1u);
    // The slot gets a row counted from 0 within its group, headings left out: the list row of
    // group 00's size plus 2 arrives as row 0 of group 1.
    EXPECT_EQ(opened[0], std::pair(1, 0));
    // The lambda changes nothing in the project itself; the modified mark is expected all the same
    // after a slot that returned true.
    EXPECT_TRUE(frame.Document()->IsModified());
    // Group command 32787 opens group 01 with no row.
    session.Command(kGroupCommands[1]);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], std::pair(1, -1));
    // A frame with a modified project asks before it closes, so the mark is taken off before the
    // session ends.
    frame.Document()->SetModifiedFlag(false);
}

// Each condition is missing once: Status has its slot but at first no link, KeyPad has the link
// but an empty slot. The link is only the flag set by hand; no drive runs here.
TEST(R640Commands, MonitorWindowsNeedTheirSlotAndALink) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    int shown = 0;
    session.Frame().Hooks().status = [&](const HookContext&) { ++shown; };
    session.Frame().Hooks().keyPad = {};
    EXPECT_FALSE(session.IsEnabled(cmd::Status));
    session.Frame().Fields().m_bLinked = 1;
    EXPECT_TRUE(session.IsEnabled(cmd::Status));
    EXPECT_FALSE(session.IsEnabled(cmd::KeyPad));
    session.Command(cmd::Status);
    EXPECT_EQ(shown, 1);
    session.Frame().Fields().m_bLinked = 0;
}

TEST(R640Commands, HelpOpensTheBundlesPageOrSaysItIsMissing) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    std::vector<std::string> opened;
    // Assigning through UrlOpener() replaces what the program uses to open pages, so the address
    // is recorded and no browser starts.
    UrlOpener() = [&](const wxString& url) {
        opened.push_back(Std(url));
        return true;
    };
    session.Command(cmd::Help);
    ASSERT_EQ(opened.size(), 1u);
    // Only the end of the address is compared, since what precedes it depends on where the
    // program's folder lies.
    EXPECT_NE(opened[0].find("/Uiskin/R640Help/index.htm"), std::string::npos) << opened[0];
    // The session's work folder holds no help page, so the second Help has to take the error path.
    // The count of opened addresses staying at 1 shows that the opener was not called.
    SetProgramFolder(session.Work().Path() + "/");
    // Answers are queued before the command is given: a modal dialog holds the command until
    // something closes it.
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::Help);
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"Can't find file Help.chm!"});
    EXPECT_EQ(opened.size(), 1u);
}

TEST(R640Commands, CompareAsksWhichValuesToCompare) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    EXPECT_TRUE(session.IsEnabled(cmd::Compare));
    session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-frame-compare-choice"));
    session.Command(cmd::Compare);
    // An answer leaves the queue when a dialog takes it, so nothing pending means the choice
    // really came up.
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// Connect shows the link dialog, built once (building it keeps the window
// thread tens of milliseconds) and shown again at the next Connect.
TEST(R640Commands, ConnectShowsTheLinkDialog) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    std::vector<wxDialog*> shown;
    for (const char* picture : {"r640-connect", "r640-connect-again"}) {
        const ScriptedDialogs::Answer press = PressButton(wxID_CANCEL, picture);
        // The wrapper notes which dialog came before it passes it on to the usual answer, so the
        // two showings can be compared.
        session.dialogs.Expect([&shown, press](wxDialog* dialog) {
            shown.push_back(dialog);
            return press(dialog);
        });
        session.Command(cmd::Connect);
        EXPECT_EQ(session.dialogs.Pending(), 0u);
    }
    EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], shown[0]) << "a dialog built again";
}

// Adds nothing but a suite name of its own for GoogleTest; the simulated drive, the session and
// the frame log come from LinkedProgram.
class LinkedCommands : public LinkedProgram {};

TEST_F(LinkedCommands, MonitorWindowsOpenOverTheLinkAndGraphWatchStaysGrey) {
    StartLinked();
    EXPECT_FALSE(session.IsEnabled(cmd::GraphWatch));
    session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-frame-control"));
    session.Command(cmd::Control);
    session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-frame-status"));
    session.Command(cmd::Status);
    session.dialogs.Expect(CancelDialog());
    session.Command(cmd::KeyPad);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    // Monitor control and status polled the drive while they were shown.
    EXPECT_FALSE(Frames().empty());
}

TEST_F(LinkedCommands, GroupCommandOpensTheGroupsPages) {
    StartLinked();
    session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-frame-group-00"));
    session.Command(kGroupCommands[0]);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    // Leaving the pages with Cancel must not mark the project, unlike the slot of the first test,
    // which returned true.
    EXPECT_FALSE(session.Frame().Document()->IsModified());
}

TEST_F(LinkedCommands, SettingAPasswordWritesTheTypedValueTwice) {
    StartLinked();
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(ActAndPress(
        [](wxDialog& dialog) {
            // A cast to a reference throws when another dialog comes up in this place, so the
            // values cannot be typed into the wrong window.
            auto& set = dynamic_cast<CPasswordSetDlg&>(dialog);
            set.m_password->SetValue("1234");
            set.m_confirm->SetValue("1234");
        },
        wxID_OK));
    session.Command(cmd::ParamPassword);
    // The lock read, its closing read before the writes, the two writes.
    EXPECT_EQ(Functions(), (std::vector<std::string>{"03", "03", "06", "06"}));
    // The typed text reaches the drive as a decimal number: "1234" is stored as 0x04D2, not as
    // 0x1234.
    EXPECT_EQ(sim.GetRegister(kRegParamPassword), 1234);
    EXPECT_TRUE(session.dialogs.texts.empty() || session.dialogs.texts.size() == 1u);
}

TEST_F(LinkedCommands, ClearingWithoutAPasswordSaysSoAndWritesNothing) {
    StartLinked();
    session.dialogs.Expect(PressButton(wxID_OK));
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::ParamPasswordClear);
    // The lock read alone shows that no password is set, so neither the closing read nor a write
    // follows it.
    EXPECT_EQ(Functions(), std::vector<std::string>{"03"});
    EXPECT_EQ(session.dialogs.texts.back(), "The station num hasn't exist password!");
}

TEST_F(LinkedCommands, ReadOfAModifiedProjectStopsWhenItIsNotSaved) {
    StartLinked();
    session.Frame().Document()->SetModifiedFlag(true);
    const std::string before = session.Frame().Document()->Groups()[0].m_entries[2].m_strSet;
    // The drive now holds a value for entry 2 of group 00, so a read that went ahead would show in
    // the project.
    sim.SetRegister(0x0003, 4);
    session.dialogs.Expect(PressButton(wxID_OK));
    // Yes alone does not let the read go on: the save it asks for is given up in the file dialog,
    // which counts as not saved.
    session.dialogs.Expect(AnswerMessageBox(wxID_YES));
    session.dialogs.Expect(CancelDialog());  // the save-file dialog
    session.Command(cmd::Read);
    // The save question comes before the first frame, so a read given up there has sent nothing to
    // the drive.
    EXPECT_TRUE(Functions().empty());
    EXPECT_EQ(session.Frame().Document()->Groups()[0].m_entries[2].m_strSet, before);
    // A read given up halfway must leave no reading state behind, or the commands that depend on
    // it would stay grey.
    EXPECT_EQ(session.Frame().Fields().m_bReading, 0);
    EXPECT_TRUE(session.IsEnabled(cmd::AutoRefresh));
    session.Frame().Document()->SetModifiedFlag(false);
}

}  // namespace
