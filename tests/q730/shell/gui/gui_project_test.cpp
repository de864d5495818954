// The project commands through the main window: New with the model select
// dialog, Save, Open, opening by path, the recent projects, closing with the
// save question, and the switching between the two views.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <filesystem>

#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/shell/command_table.h"
#include "q730/shell/project_tree.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/recent_files.h"
#include "shared/base/settings_files.h"
#include "shared/ui/project_bar.h"
#include "shared/ui/wx_text.h"

using namespace q730;

namespace fs = std::filesystem;

namespace {

// The set value of parameter GG-NN of the shown project.
std::string& SetValue(CMainFrame& f, int group, int number) {
    CQ730Doc& doc = f.Document()->Core();
    const auto position = static_cast<size_t>(doc.ParamIndex(group, number));
    return doc.Groups().at(static_cast<size_t>(GroupIndexOf(group))).entries.at(position).setValue;
}

class ProjectCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.Start()); }

    // New with the model of the given list place and project kind.
    void NewProject(int model, int kind) {
        s.dialogs.Expect(AnswerModelSelect(model, kind));
        s.Command(cmd::FileNew);
        ASSERT_EQ(s.dialogs.Pending(), 0u);
    }
    void SaveAs(const std::string& path) {
        s.dialogs.Expect(AnswerFileDialog(path));
        s.Command(cmd::FileSaveAs);
    }

    GuiSession s;
};

TEST_F(ProjectCommands, NewSaveOpenRoundTrip) {
    NewProject(5, CModelSelectDlg::kParameterProject);
    CMainFrame& f = s.Frame();
    ASSERT_NE(f.Document(), nullptr);
    EXPECT_EQ(f.Drive().frame.modelCode, 6);
    EXPECT_EQ(f.Shell().mode, 1);
    EXPECT_NE(f.GetParamFrame(), nullptr);
    EXPECT_EQ(Pane(s, 4), " Model:Q730-2010-H3");
    EXPECT_TRUE(f.Shell().projectPath.empty());
    EXPECT_TRUE(s.App().RecentFiles().Entries().empty());
    SetValue(f, 1, 2) = "300.1";
    f.Document()->Modify(true);

    const std::string path = s.Work().File("plant a.qpc");
    s.dialogs.Expect(AnswerFileDialog(s.Work().File("plant a")));
    s.Command(cmd::FileSave);
    ASSERT_TRUE(fs::exists(path)) << "a name without extension gets .qpc";
    EXPECT_EQ(f.Shell().projectPath, path);
    EXPECT_FALSE(f.Document()->IsModified());
    EXPECT_EQ(Pane(s, 0), " plant a.qpc");
    EXPECT_EQ(s.App().RecentFiles().Entries(), (std::vector<std::string>{path}));

    NewProject(0, CModelSelectDlg::kParameterProject);
    EXPECT_EQ(f.Drive().frame.modelCode, 1);
    EXPECT_NE(SetValue(f, 1, 2), "300.1");

    s.dialogs.Expect(AnswerFileDialog(path));
    s.Command(cmd::FileOpen);
    EXPECT_EQ(f.Shell().projectPath, path);
    EXPECT_EQ(f.Drive().frame.modelCode, 6);
    EXPECT_EQ(SetValue(f, 1, 2), "300.1");
    EXPECT_EQ(f.Drive().highFrequency, 1);
    EXPECT_EQ(f.Shell().viewKind, 1);
    EXPECT_EQ(f.Shell().groupShown, -1);
    EXPECT_EQ(Pane(s, 4), " Model:Q730-2010-H3");
}

// The settings folder gone after the start, a file in its place: the project
// is saved, and the user hears that the list of recent projects could not be
// kept, and why; the list holds for this run.
TEST_F(ProjectCommands, ARecentListTheProfileCannotKeepIsTold) {
    NewProject(5, CModelSelectDlg::kParameterProject);
    const std::string folder = s.ConfigFolder().File("M7-H4100 Ferrowen");
    fs::rename(folder, folder + " away");
    s.ConfigFolder().Write("M7-H4100 Ferrowen", "");
    const std::string path = s.Work().File("plant a.qpc");
    s.dialogs.Expect(AnswerFileDialog(path));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::FileSaveAs);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{SettingsNotSavedMessage(
                                   folder + "/M7-H4100 Ferrowen.conf: Not a directory")});
    EXPECT_EQ(s.App().RecentFiles().Entries(), (std::vector<std::string>{path}));
}

TEST_F(ProjectCommands, NewForTheLadderProgramShowsTheLadderView) {
    NewProject(0, CModelSelectDlg::kLadderProject);
    CMainFrame& f = s.Frame();
    EXPECT_EQ(f.Shell().viewKind, 0);
    EXPECT_EQ(f.Shell().mode, 0);
    EXPECT_EQ(f.Shell().groupShown, -2);
    EXPECT_NE(f.GetPlcFrame(), nullptr);
    EXPECT_EQ(f.ProjectTree()->ItemData(f.ProjectTree()->GetSelection()), kTreeLadderData);
}

// Enter in the model select dialog presses OK, though the focus starts in the
// model list (which Enter would otherwise open).
TEST_F(ProjectCommands, EnterInTheModelSelectPressesOk) {
    s.dialogs.Expect(PressKey(WXK_RETURN, "model-select-enter"));
    s.Command(cmd::FileNew);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    ASSERT_NE(s.Frame().Document(), nullptr);
    EXPECT_NE(s.Frame().GetParamFrame(), nullptr);
    EXPECT_EQ(Pane(s, 4), " Model:Q730-2001-H");
}

TEST_F(ProjectCommands, CancelledNewClosesTheShownProject) {
    NewProject(0, CModelSelectDlg::kParameterProject);
    SaveAs(s.Work().File("closed.qpc"));
    ASSERT_EQ(Pane(s, 0), " closed.qpc");
    const wxString emptyTitle = s.Frame().GetTitle().BeforeFirst(' ');
    s.dialogs.Expect(CancelDialog());
    s.Command(cmd::FileNew);
    EXPECT_EQ(s.Frame().Document(), nullptr);
    EXPECT_EQ(s.Frame().Shell().mode, -1);
    EXPECT_EQ(Pane(s, 4), "Model:----");
    // The panes and the title show no project, not the closed one's file.
    EXPECT_EQ(s.Frame().GetStatusBar()->GetStatusText(0), BundleText(kStrPaneProject));
    EXPECT_EQ(Std(s.Frame().GetTitle()).find("closed.qpc"), std::string::npos);
    EXPECT_TRUE(s.Frame().Shell().projectPath.empty());
}

// The file dialogs say which command asked, start where the projects are and
// Save As proposes the project's own name.
TEST_F(ProjectCommands, FileDialogsFollowTheProject) {
    NewProject(0, CModelSelectDlg::kParameterProject);
    const std::string folder = s.Work().File("site");
    fs::create_directory(folder);
    SaveAs(folder + "/pump.qpc");
    struct Seen {
        wxString title, folder, name;
    };
    std::vector<Seen> seen;
    const auto look = [&seen](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_NE(files, nullptr);
        if (files) seen.push_back({files->GetMessage(), files->GetDirectory(), files->GetFilename()});
        return static_cast<int>(wxID_CANCEL);
    };
    s.dialogs.Expect(look);
    s.Command(cmd::FileSaveAs);
    s.dialogs.Expect(look);
    s.Command(cmd::FileOpen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Save As");
    EXPECT_EQ(Std(seen[0].folder), folder);
    EXPECT_EQ(seen[0].name, "pump.qpc");
    EXPECT_EQ(seen[1].title, "Open");
    EXPECT_EQ(Std(seen[1].folder), folder);
}

TEST_F(ProjectCommands, AFailedOpenKeepsTheOpenProject) {
    NewProject(2, CModelSelectDlg::kParameterProject);
    CMainFrame& f = s.Frame();
    const std::string saved = s.Work().File("kept.qpc");
    SaveAs(saved);
    CQ730WxDoc* shown = f.Document();
    const std::string junk = s.Work().Write("junk.qpc", "not a project");
    s.dialogs.Expect(AnswerFileDialog(junk));
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::FileOpen);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    // The message names the file and why it did not open.
    EXPECT_NE(s.dialogs.texts[0].find(junk), std::string::npos) << s.dialogs.texts[0];
    EXPECT_NE(s.dialogs.texts[0].find("It is not a project file"), std::string::npos) << s.dialogs.texts[0];
    EXPECT_EQ(f.Document(), shown);
    EXPECT_EQ(f.Shell().projectPath, saved);
    EXPECT_EQ(f.Drive().frame.modelCode, 3);
    EXPECT_NE(f.GetParamFrame(), nullptr);
    EXPECT_EQ(s.App().RecentFiles().Entries().front(), saved);
}

TEST_F(ProjectCommands, AFailedSaveKeepsThePathAndTheChanges) {
    NewProject(0, CModelSelectDlg::kParameterProject);
    CMainFrame& f = s.Frame();
    const std::string folder = s.Work().File("site");
    fs::create_directory(folder);
    SaveAs(folder + "/pump.qpc");
    // The folder goes away and a plain file takes its name: the file cannot be written.
    fs::rename(folder, s.Work().File("moved"));
    s.Work().Write("site", "");
    f.Document()->Modify(true);
    // The error dialog as the user meets it: over the main window, with its button.
    s.dialogs.Expect(PressButton(wxID_CANCEL, "error-dialog-failed-save"));
    s.Command(cmd::FileSave);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(f.Shell().projectPath, folder + "/pump.qpc");
    EXPECT_TRUE(f.Document()->IsModified());
    EXPECT_TRUE(fs::exists(s.Work().File("moved/pump.qpc")));
}

TEST_F(ProjectCommands, SaveOfANewProjectAsksForAPath) {
    NewProject(0, CModelSelectDlg::kParameterProject);
    s.Frame().Document()->Modify(true);
    s.dialogs.Expect(CancelDialog());
    s.Command(cmd::FileSave);
    EXPECT_TRUE(s.Frame().Shell().projectPath.empty());
    EXPECT_TRUE(s.Frame().Document()->IsModified());
}

TEST_F(ProjectCommands, ClosingAskWhetherToSaveChanges) {
    NewProject(0, CModelSelectDlg::kParameterProject);
    s.Frame().Document()->Modify(true);
    s.dialogs.Expect(AnswerMessageBox(wxID_CANCEL));
    EXPECT_FALSE(s.Frame().Close());
    EXPECT_NE(s.App().MainFrame(), nullptr);
    EXPECT_EQ(s.dialogs.texts.at(0), "The project has changed. Do you want to save it?");
    s.dialogs.Expect(AnswerMessageBox(wxID_NO));
    EXPECT_TRUE(s.Frame().Close());
    s.Pump();
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

TEST_F(ProjectCommands, ModeCommandsSwitchTheViewAndMarkTheProject) {
    NewProject(0, CModelSelectDlg::kParameterProject);
    CMainFrame& f = s.Frame();
    EXPECT_FALSE(f.Document()->IsModified());
    s.Command(cmd::PlcMode);
    EXPECT_EQ(f.Shell().mode, 0);
    EXPECT_NE(f.GetPlcFrame(), nullptr);
    EXPECT_EQ(f.GetParamFrame(), nullptr);
    EXPECT_TRUE(f.Document()->IsModified());
    s.Command(cmd::InvMode);
    EXPECT_EQ(f.Shell().mode, 1);
    EXPECT_EQ(f.GetPlcFrame(), nullptr);
    EXPECT_NE(f.GetParamFrame(), nullptr);
}

TEST_F(ProjectCommands, TreeGroupItemShowsOneGroup) {
    NewProject(0, CModelSelectDlg::kLadderProject);
    CMainFrame& f = s.Frame();
    CCJTreeCtrl* tree = f.ProjectTree();
    tree->SelectItem(tree->FindItemByData(kTreeFirstGroupData + 5));
    EXPECT_EQ(f.OnTreeSelect(), 0);
    EXPECT_EQ(f.GetPlcFrame(), nullptr);
    ASSERT_NE(f.GetParamFrame(), nullptr);
    EXPECT_EQ(f.Shell().groupShown, 5);
    const auto& group = f.Document()->Core().Groups()[5];
    EXPECT_EQ(f.GetParamView()->List()->GetItemCount(), static_cast<int>(group.entries.size()) + 1);
    tree->SelectItem(tree->FindItemByData(kTreeParamsData));
    f.OnTreeSelect();
    EXPECT_EQ(f.Shell().groupShown, -1);
    const int all = f.GetParamView()->List()->GetItemCount();
    EXPECT_GT(all, 700);
    EXPECT_EQ(f.OnTreeSelect(), 0);
    EXPECT_EQ(f.GetParamView()->List()->GetItemCount(), all);
}

TEST_F(ProjectCommands, AProjectOfAnUnknownModelOpensButIsNotKeptInTheRecentList) {
    std::string path;
    {
        ProjectFrameState frame;
        frame.modelCode = 19;
        CQ730Doc doc(frame);
        path = s.Work().File("odd.qpc");
        ASSERT_TRUE(doc.SaveProject(path));
    }
    s.App().RecentFiles().Add(path);
    s.Frame().RefreshRecentMenu();
    // The document says that the model has no initial values; the project opens all the same.
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::FirstRecentFile);
    EXPECT_EQ(s.Frame().Shell().projectPath, path);
    EXPECT_NE(s.Frame().GetParamFrame(), nullptr);
    EXPECT_EQ(Pane(s, 4), "Model:----");
    EXPECT_TRUE(s.App().RecentFiles().Entries().empty());
}

// The recent projects outlive the program: a first run opens two projects, a
// second run (this process) finds them in its File menu, newest first.
TEST(RecentProjects, ListedAfterARestart) {
    TestFolder projects;
    std::string first, second;
    {
        ProjectFrameState frame;
        GuiSession setup;  // program folder and profile of this test
        CQ730Doc doc(frame);
        first = projects.File("first.qpc");
        second = projects.File("second.qpc");
        ASSERT_TRUE(doc.SaveProject(first));
        ASSERT_TRUE(doc.SaveProject(second));
    }
    GuiSession s;
    const pid_t child = fork();
    if (child == 0) {
        // The first run, in a process of its own: wx starts once per process.
        const bool ok = s.Start() && s.Frame().OpenProjectFile(first) && s.Frame().OpenProjectFile(second);
        s.Stop();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.App().RecentFiles().Entries(), (std::vector<std::string>{second, first}));
    wxMenu* file = s.Frame().GetMenuBar()->GetMenu(0);
    const wxMenuItem* top = file->FindItem(CommandWindowId(cmd::FirstRecentFile));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Std(top->GetItemLabelText()), "1 " + AbbreviatePath(second));
    // The second entry opens; an entry that no longer opens is dropped.
    s.Command(cmd::FirstRecentFile + 1);
    EXPECT_EQ(s.Frame().Shell().projectPath, first);
    fs::remove(second);
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::FirstRecentFile + 1);
    EXPECT_EQ(s.App().RecentFiles().Entries(), (std::vector<std::string>{first}));
    EXPECT_EQ(s.Frame().Shell().projectPath, first);
}

// A run that is killed keeps the projects it opened in the list: the list is
// written when it changes, not only at a normal exit.
TEST(RecentProjects, KeptAfterAKilledRun) {
    TestFolder projects;
    const std::string path = projects.File("kept.qpc");
    {
        ProjectFrameState frame;
        GuiSession setup;
        ASSERT_TRUE(CQ730Doc(frame).SaveProject(path));
    }
    GuiSession s;
    const pid_t child = fork();
    if (child == 0) {
        if (s.Start() && s.Frame().OpenProjectFile(path)) raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the first run did not open the project";

    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.App().RecentFiles().Entries(), (std::vector<std::string>{path}));
}

}  // namespace
