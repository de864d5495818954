/*
 * Carries out the file commands on the main frame's project: new, open, save, save as and recent
 * files. New and open first refuse during auto refresh and then offer to save changes, before
 * anything is replaced. Opening from the dialog and by path meet in ReadAndShow, and both save
 * commands end in WriteProject. The project path, view kind and shown group live in the frame's
 * shell state, which these steps set before the views are switched.
 */
#include "q730/shell/ui/project_commands.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "q730/document/model_table.h"
#include "q730/shell/command_table.h"
#include "q730/shell/project_values.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/program_folder.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// A filter string with its "%s" places filled by the pattern.
wxString FilterText(int id, const wxString& pattern) {
    wxString text = BundleText(id);
    // Replaces every place, so a text like "Project (%s)|%s" becomes "Project (*.qpc)|*.qpc", with
    // the pattern in both the label and the filter.
    text.Replace("%s", pattern);
    return text;
}

// The project file dialogs, titled by their command.
class CProjectFileDialog : public CFileDialog {
public:
    CProjectFileDialog(wxWindow* parent, int command, const wxString& filter, const wxString& folder,
                       const wxString& name, long style)
        : CFileDialog(parent, filter, style, name, Wx(CommandTip(command)), folder) {}
};

void ShowMessageBox(const std::string& text) {
    ::ShowMessageBox(Wx(text), wxOK | wxICON_INFORMATION);
}

}  // namespace

ProjectCommands::ProjectCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::FileNew, &ProjectCommands::OnFileNew);
    OnCommand(cmd::FileOpen, &ProjectCommands::OnFileOpen);
    OnCommand(cmd::FileSave, &ProjectCommands::OnFileSave);
    OnCommand(cmd::FileSaveAs, &ProjectCommands::OnFileSaveAs);
    OnUpdate(cmd::FileSave, &ProjectCommands::OnUpdateFileSave);
    OnUpdate(cmd::FileSaveAs, &ProjectCommands::OnUpdateFileSave);
    // One handler serves the whole range of recent file ids and works out the entry from the id.
    frame.Bind(wxEVT_MENU, &ProjectCommands::OnRecentFile, this, CommandWindowId(cmd::FirstRecentFile),
               CommandWindowId(cmd::LastRecentFile));
}

// True means that the command must stop; the user has then been told why.
bool ProjectCommands::RefuseWhileAutoRefresh() {
    if (!m_frame.Shell().autoRefresh) return false;
    ShowMessageBox(LoadString(kStrStopAutoRefresh));
    return true;
}

// An unmodified project counts as answered with No, so callers need no separate test.
int ProjectCommands::AskSaveChanges() {
    if (!m_frame.Project().IsModified()) return wxNO;
    return ::ShowMessageBox(BundleText(kStrSaveQuestion), wxYES_NO | wxCANCEL | wxICON_INFORMATION, &m_frame,
                            BundleText(kStrSaveCaption));
}

// True means go on: nothing to save, No, or Yes with a completed save. Cancel and a failed or
// abandoned save both give false, which keeps the unsaved project open.
bool ProjectCommands::SaveChangesFirst() {
    const int answer = AskSaveChanges();
    return answer == wxNO || (answer == wxYES && SaveProject());
}

wxString ProjectCommands::StartFolder() const {
    return ProjectFolder(m_frame.Shell().projectPath, m_frame.Services().recentFiles);
}

// The path is written when the dialog ends with OK; otherwise the caller's value stays.
bool ProjectCommands::ChooseOpenPath(std::string& path) {
    CProjectFileDialog dlg(&m_frame, cmd::FileOpen, FilterText(kStrOpenFilter, "*.qpc"), StartFolder(),
                           wxEmptyString, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return false;
    path = Std(dlg.GetPath());
    return true;
}

bool ProjectCommands::ChooseSavePath(std::string& path) {
    // Save As proposes the project's own name; a project never saved has none.
    const std::string title = ProjectFileTitle(m_frame.Shell().projectPath);
    CProjectFileDialog dlg(&m_frame, cmd::FileSaveAs, FilterText(kStrSaveFilter, "*.qpc"), StartFolder(),
                           Wx(title), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK) return false;
    wxFileName name(dlg.GetPath());
    // A name typed without an extension gets the project extension.
    if (!name.HasExt()) name.SetExt("qpc");
    path = Std(name.GetFullPath());
    return true;
}

bool ProjectCommands::CheckLadderProgram() {
    return m_frame.Ladder().CheckLadderProgram();
}

// The steps depend on their order: the old project is closed, the model chosen, the document made
// and filled, then attached and shown. The tree and the project values follow.
void ProjectCommands::OnFileNew(wxCommandEvent&) {
    if (RefuseWhileAutoRefresh()) return;
    if (!SaveChangesFirst()) return;
    // The project is closed before the model is asked for, so cancelling the dialog leaves no
    // project shown.
    if (m_frame.Shell().viewKind != -1) m_frame.CloseProject();
    CModelSelectDlg dlg(&m_frame);
    if (dlg.ShowModal() != wxID_OK) {
        m_frame.SetStatusText(BundleText(kStrPaneModel), 4);
        return;
    }
    const int code = ModelCodeOfChoice(dlg.m_strModel);
    // Code 0 means that the chosen name matched no model, which includes the empty name of an
    // empty list.
    if (code == 0) return;
    m_frame.Drive().frame.modelCode = code;
    CQ730WxDoc* document = m_frame.NewProject();
    if (!document) return;
    document->Core().LoadInitialParams(ProgramFile("IntialParam.DAT"));
    int kind = kLadderViewKind;
    if (dlg.m_nProjectKind == CModelSelectDlg::kParameterProject) {
        // Must be set before AttachDocument, which shows the view and reads the group from the
        // shell state.
        m_frame.Shell().groupShown = kAllGroups;
        kind = kParamViewKind;
    } else if (dlg.m_nProjectKind == CModelSelectDlg::kLadderProject) {
        m_frame.Shell().groupShown = kLadderProgramShown;
    }
    m_frame.AttachDocument(document, kind);
    m_frame.BuildProjectTree();
    m_frame.SelectTreeItemForView();
    // Runs after AttachDocument, because it reads from the frame's attached document.
    ApplyProjectValues(false, static_cast<int>(ProjectValuesFor::NewProject));
    m_frame.UpdateStatusPanes(4, dlg.m_strModel);
}

// Copies values from the document to the drive state. A value that the document did not yield
// leaves the drive's present one standing, and the high frequency is taken over only when asked
// for.
void ProjectCommands::ApplyProjectValues(bool withHighFrequency, int use) {
    if (!m_frame.Document()) return;
    const ProjectValues values =
        ReadProjectValues(m_frame.Document()->Core(), static_cast<ProjectValuesFor>(use));
    DriveState& drive = m_frame.Drive();
    if (withHighFrequency && values.highFrequency) drive.highFrequency = *values.highFrequency;
    if (values.value2320) drive.value2320 = *values.value2320;
    if (values.value1034) drive.value1034 = *values.value1034;
    if (values.value0330) drive.value0330 = *values.value0330;
}

void ProjectCommands::OnFileOpen(wxCommandEvent&) {
    if (RefuseWhileAutoRefresh()) return;
    if (!SaveChangesFirst()) return;
    std::string path;
    if (!ChooseOpenPath(path)) return;
    ReadAndShow(path, true);
}

// True also covers a refusal or a cancelled save question, where the user has already decided.
// False means an empty path, a file that could not be read, or a model code without a name; in
// that last case the project has been read and is shown.
bool ProjectCommands::OpenProjectFile(const std::string& path) {
    if (RefuseWhileAutoRefresh()) return true;
    if (m_frame.Document()) {
        // Ladder activity is stopped before the question, so it does not run on while the user
        // decides.
        m_frame.StopLadderActivity();
        if (!SaveChangesFirst()) return true;
    }
    if (path.empty() || !ReadAndShow(path, false)) return false;
    return !ModelNameFromCode(m_frame.Drive().frame.modelCode).empty();
}

bool ProjectCommands::ReadAndShow(const std::string& path, bool openCommand) {
    // Read first: a file that cannot be read leaves the shown project as it was.
    std::string message;
    if (!m_frame.OpenProject(path, &message)) {
        ShowMessageBox(message);
        return false;
    }
    AfterProjectRead(openCommand);
    return true;
}

// Brings the tree, drive values, view and recent files in line with the project just read.
void ProjectCommands::AfterProjectRead(bool openCommand) {
    m_frame.BuildProjectTree();
    ApplyProjectValues(
        true, static_cast<int>(openCommand ? ProjectValuesFor::OpenCommand : ProjectValuesFor::OpenByPath));
    // Comes after ApplyProjectValues, which may have just set the value passed here.
    if (openCommand) m_frame.Session().ApplyGroup23Defaults(m_frame.Drive().value2320);
    m_frame.Shell().viewKind = kParamViewKind;
    // The shell state is set before SwitchMode, whose parameter view updates the rows of the group
    // named here.
    m_frame.Shell().groupShown = kAllGroups;
    m_frame.SwitchMode(1);
    m_frame.SelectTreeItemForView();
    m_frame.Services().addRecentFile(m_frame.Shell().projectPath);
    const std::string model = ModelNameFromCode(m_frame.Drive().frame.modelCode);
    if (!model.empty()) m_frame.UpdateStatusPanes(4, model);
}

// A project without a path is asked for one, so the first Save acts like Save As. A failed ladder
// check or a cancelled dialog gives false, which also stops the command that wanted the save.
bool ProjectCommands::SaveProject() {
    if (!m_frame.Document() || !CheckLadderProgram()) return false;
    std::string path = m_frame.Shell().projectPath;
    if (path.empty() && !ChooseSavePath(path)) return false;
    return WriteProject(path);
}

bool ProjectCommands::WriteProject(const std::string& path) {
    // The document reports a failed write itself; the old file and the
    // project's path stay as they were.
    if (!m_frame.SaveProjectTo(path)) return false;
    // Reached after a successful write, so a failed one adds no recent file.
    m_frame.Services().addRecentFile(path);
    m_frame.ShowProjectTitle();
    return true;
}

void ProjectCommands::OnFileSave(wxCommandEvent&) {
    SaveProject();
}

void ProjectCommands::OnFileSaveAs(wxCommandEvent&) {
    // The ladder program is checked before the dialog, so no name is asked for a program that
    // cannot be saved.
    if (!CheckLadderProgram()) return;
    std::string path;
    if (!ChooseSavePath(path)) return;
    WriteProject(path);
}

void ProjectCommands::OnRecentFile(wxCommandEvent& event) {
    // The ids run in sequence from the first entry: its own id gives index 0, the third entry's id
    // gives 2.
    m_frame.Services().openRecentFile(event.GetId() - CommandWindowId(cmd::FirstRecentFile));
}

// Serves both Save and Save As, which need a document but not a modified one.
void ProjectCommands::OnUpdateFileSave(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Document() != nullptr);
}

}  // namespace q730
