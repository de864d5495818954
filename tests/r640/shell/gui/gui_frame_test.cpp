// The R640 program as a user meets it: start-up, projects, the project tree,
// the status panes, closing with a modified project.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>

#include "r640/link/ui/link_bundle.h"
#include "r640/monitor/ui/graph_bundle.h"
#include "r640/monitor/ui/live_windows.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/command_table.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/r640_view.h"
#include "r640_session.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/wx_text.h"

using namespace r640;

namespace {

// Needs an open project: View() is null before New or Open and again after Close.
int ListRows(R640Session& session) {
    return session.Frame().View()->List()->GetItemCount();
}

// Checks the frame first without a project or link, then after New. The drive commands are grey at
// the start because no link exists.
TEST(R640Frame, StartsEmptyAndNewShowsAProjectOfEveryGroup) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.Frame().View(), nullptr);
    EXPECT_EQ(StatusPane(session, 4), "Unlink");
    EXPECT_FALSE(session.IsEnabled(cmd::Read));
    EXPECT_FALSE(session.IsEnabled(cmd::Status));
    EXPECT_FALSE(session.IsEnabled(cmd::GraphWatch));
    session.Command(cmd::FileNew);
    ASSERT_NE(session.Frame().View(), nullptr);
    const auto& groups = session.Frame().Document()->Groups();
    int rows = 0;
    // Each group takes one row for its heading besides its entries: groups of 3 and 2 entries
    // would fill 4 + 3 = 7 rows.
    for (const ParamGroup& group : groups) rows += static_cast<int>(group.m_entries.size()) + 1;
    EXPECT_EQ(ListRows(session), rows);
    EXPECT_EQ(Std(session.Frame().Child()->GetTitle()), "New Project");
    // A new project has no file yet, so the pane shows its label with nothing after it, while the
    // window's title says "New Project".
    EXPECT_EQ(StatusPane(session, 0), "File name:");
    EXPECT_EQ(session.Frame().ProjectTree()->GetCount(), 16u);
    Screenshot("r640-main-frame");
}

TEST(R640Frame, TheTreeShowsOneGroupOrAll) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    CMainFrame& frame = session.Frame();
    CCJTreeCtrl* tree = frame.ProjectTree();
    // Tree items are found by their data, 2002 plus twice the group's number: 2012 for group 5 and
    // 2022 for group 10. The item with 2000 stands for all groups.
    tree->SelectItem(tree->FindItemByData(2002 + 2 * 5));
    // The frame's handler is called directly, so the checks below do not depend on when a
    // selection event arrives.
    frame.OnTreeSelect();
    EXPECT_EQ(frame.ShownGroup(), 5);
    // The extra row is the group's heading, which stays at the top when the group is shown alone;
    // its name is indented by two spaces.
    EXPECT_EQ(ListRows(session), static_cast<int>(frame.Document()->Groups()[5].m_entries.size()) + 1);
    EXPECT_EQ(frame.View()->Rows().CellText(0, 1), "  " + frame.Document()->Groups()[5].m_strName);
    Screenshot("r640-group-05");
    // The longest names: 10-15's text and the PID group's heading.
    tree->SelectItem(tree->FindItemByData(2002 + 2 * 10));
    frame.OnTreeSelect();
    EXPECT_EQ(frame.View()->Rows().CellText(0, 1), "  " + frame.Document()->Groups()[10].m_strName);
    Screenshot("r640-group-10");
    tree->SelectItem(tree->FindItemByData(2000));
    frame.OnTreeSelect();
    // A shown group of -1 means every group. The row count below only has to tell the whole list
    // from a single group.
    EXPECT_EQ(frame.ShownGroup(), -1);
    EXPECT_GT(ListRows(session), 200);
}

TEST(R640Frame, SaveCloseAndOpenAgain) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    // Written straight into the document as a value to recognise after the file has been opened
    // again.
    session.Frame().Document()->Groups()[0].m_entries[2].m_strSet = "1";
    const std::string path = session.Work().File("drive.rf7");
    session.dialogs.Expect(AnswerFileDialog(path));
    session.Command(cmd::FileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(StatusPane(session, 0), "File name:drive.rf7");
    EXPECT_EQ(Std(session.Frame().Child()->GetTitle()), "drive.rf7");
    // No answer is queued for this close, as a project just saved gives no reason for the save
    // question.
    session.Command(cmd::FileClose);
    EXPECT_EQ(session.Frame().View(), nullptr);
    EXPECT_EQ(session.Frame().ProjectTree()->GetCount(), 0u);
    EXPECT_FALSE(session.IsEnabled(cmd::FileSave));
    session.dialogs.Expect(AnswerFileDialog(path));
    session.Command(cmd::FileOpen);
    ASSERT_NE(session.Frame().Document(), nullptr);
    // The first document was closed in between, so this value has to come from the file.
    EXPECT_EQ(session.Frame().Document()->Groups()[0].m_entries[2].m_strSet, "1");
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

TEST(R640Frame, ADamagedProjectIsNamedAndTheOpenOneStays) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    // The address is kept to show that a failed open leaves the same document in place, not an
    // equal one loaded again.
    const CR640Doc* shown = session.Frame().Document();
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the program opens it.
    std::ofstream(session.Work().File("bad.rf7"), std::ios::binary) << "not a project at all";
    session.dialogs.Expect(AnswerFileDialog(session.Work().File("bad.rf7")));
    session.dialogs.Expect(AnswerErrorDialog());
    session.Command(cmd::FileOpen);
    EXPECT_EQ(session.Frame().Document(), shown);
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_NE(session.dialogs.texts[0].find("bad.rf7"), std::string::npos)
        << "[" << session.dialogs.texts[0] << "]";
}

TEST(R640Frame, ClosingAModifiedProjectAsksFirstAndCancelKeepsIt) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    session.Frame().Document()->SetModifiedFlag(true);
    session.dialogs.Expect(AnswerMessageBox(wxID_CANCEL));
    session.Frame().Close();
    // wxWidgets deletes a closed top-level window later, from the event loop. Without the pump the
    // frame would still be there even if Cancel had not kept it.
    session.Pump();
    ASSERT_NE(session.App().MainFrame(), nullptr);
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"The file has been modified,save it or not?"});
    // Taken off so that the session's end does not raise the save question again with no answer
    // queued.
    session.Frame().Document()->SetModifiedFlag(false);
}

TEST(R640Frame, TheProjectWindowCommandFollowsThePane) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.Frame().IsProjectBarShown());
    session.Command(cmd::ProjectBar);
    EXPECT_FALSE(session.Frame().IsProjectBarShown());
    session.Command(cmd::ProjectBar);
    EXPECT_TRUE(session.Frame().IsProjectBarShown());
}

// Controls are looked up by name at run time, so one renamed or dropped in the bundle would
// otherwise show only when its window is used. The lists name what the code needs.
TEST(R640Frame, TheBundleHasEveryDialogWithTheControlsTheCodeUses) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    std::vector<BundleDialog> dialogs = SharedBundleDialogs();
    for (const BundleDialog& dialog : LinkBundleDialogs()) dialogs.push_back(dialog);
    for (const BundleDialog& dialog : LiveBundleDialogs()) dialogs.push_back(dialog);
    for (const BundleDialog& dialog : GraphBundleDialogs()) dialogs.push_back(dialog);
    for (const BundleDialog& dialog : PagesBundleDialogs()) dialogs.push_back(dialog);
    // The about box is in none of the parts' lists, so it is added here with its one button.
    dialogs.push_back({"IDD_ABOUTBOX", {"wxID_OK"}});
    for (const BundleDialog& dialog : dialogs) {
        wxDialog* window = wxXmlResource::Get()->LoadDialog(nullptr, dialog.resource);
        // A dialog that does not load ends the test, since its controls cannot be searched; a
        // missing control only marks a failure, so the others are still reported.
        ASSERT_NE(window, nullptr) << dialog.resource;
        for (const char* control : dialog.controls)
            EXPECT_NE(window->FindWindow(XRCID(control)), nullptr) << dialog.resource << ": " << control;
        // Loaded without a parent and never shown, the dialog has no owner that would delete it.
        window->Destroy();
    }
}

TEST(R640Frame, AboutShowsTheProgramsBox) {
    R640Session session;
    ASSERT_TRUE(session.Start());
    session.dialogs.Expect(PressButton(wxID_OK, "r640-about"));
    session.Command(cmd::About);
    // The box took the queued answer, so it was shown and closed by its OK button.
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

}  // namespace
