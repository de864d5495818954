/*
 * Handles new, open, close, save, recent file, about and exit for the frame's project. Commands
 * that replace or close the project first pass RefuseWhileAutoRefresh and then MayDropProject, so
 * no save question from them appears during auto-refresh. The save question and the Save command
 * share SaveProject, which falls back to AskSavePath when the project has no path. Loading, saving
 * and closing are left to the frame, whose result tells whether a save or a recent file's open
 * worked.
 */
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include "r640/document/model_table.h"
#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/shell_commands.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace r640 {

namespace {

wxString ProjectFilter() {
    return BundleFilter(kStrProjectFilter, {"*.rf7", "*.rf7"});
}

// A model name trimmed at both ends.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For a space, A, B and a space, first is 1 and the last kept position is 2, so 2 characters
    // are taken.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

ProjectCommands::ProjectCommands(CMainFrame& frame) : CommandController(frame), m_frame(frame) {
    OnCommand(cmd::FileNew, &ProjectCommands::OnFileNew);
    OnCommand(cmd::FileOpen, &ProjectCommands::OnFileOpen);
    OnCommand(cmd::FileClose, &ProjectCommands::OnFileClose);
    OnCommand(cmd::FileSave, &ProjectCommands::OnFileSave);
    OnCommand(cmd::FileSaveAs, &ProjectCommands::OnFileSaveAs);
    OnCommand(cmd::About, &ProjectCommands::OnAbout);
    OnCommand(cmd::Exit, &ProjectCommands::OnExit);
    for (int id : {cmd::FileClose, cmd::FileSave, cmd::FileSaveAs})
        OnUpdate(id, &ProjectCommands::OnUpdateNeedsProject);
    // One handler serves the whole id range, so the window ids from first to last must be
    // contiguous; OnRecentFile takes the list index from the id's offset.
    frame.Bind(wxEVT_MENU, &ProjectCommands::OnRecentFile, this, CommandWindowId(cmd::FirstRecentFile),
               CommandWindowId(cmd::LastRecentFile));
}

bool ProjectCommands::RefuseWhileAutoRefresh() {
    if (!m_frame.Fields().m_bAutoRefresh) return false;
    Ui().ShowMessage(LoadString(kStrUnderRefresh), MessageKind::Information);
    return true;
}

int ProjectCommands::AskSaveChanges() {
    const int answer = ShowMessageBox(BundleText(kStrSaveQuestion), wxYES_NO | wxCANCEL | wxICON_INFORMATION);
    // An answer other than Yes or No, such as closing the box, is taken as Cancel.
    if (answer != wxYES) return answer == wxNO ? wxNO : wxCANCEL;
    // A Yes whose save fails or is cancelled counts as Cancel, so MayDropProject keeps the unsaved
    // project.
    return SaveProject() ? wxYES : wxCANCEL;
}

bool ProjectCommands::MayDropProject() {
    if (!m_frame.Project() || !m_frame.Project()->IsModified()) return true;
    return AskSaveChanges() != wxCANCEL;
}

std::string ProjectCommands::AskSavePath() {
    CFileDialog dialog(&m_frame, ProjectFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxEmptyString,
                       wxFileSelectorPromptStr,
                       ProjectFolder(m_frame.ProjectPath(), m_frame.Services().recentFiles));
    if (dialog.ShowModal() != wxID_OK) return {};
    wxFileName name(dialog.GetPath());
    // The name plan becomes plan.rf7, while plan.txt keeps its own extension.
    if (!name.HasExt()) name.SetExt("rf7");
    return Std(name.GetFullPath());
}

bool ProjectCommands::SaveProject() {
    std::string path = m_frame.ProjectPath();
    if (path.empty()) path = AskSavePath();
    return !path.empty() && m_frame.SaveProjectTo(path);
}

void ProjectCommands::OnFileNew(wxCommandEvent&) {
    if (RefuseWhileAutoRefresh() || !MayDropProject()) return;
    // This refers to the frame's own values, so the model fields are written only after the choice
    // and the lookup have both succeeded; a cancelled dialog or an unknown model leaves them as
    // they were.
    ProjectValues& values = m_frame.Values();
    if (m_frame.Hooks().selectModel) {
        const auto choice = m_frame.Hooks().selectModel(m_frame.MakeHookContext());
        if (!choice) return;
        int code = 0;
        std::string capacity;
        if (!LookupModelCode(Trimmed(choice->model), code, capacity)) return;
        values.m_strModel = Trimmed(choice->model);
        values.m_nModelCode = code;
        values.m_nBaseFreq = choice->baseFreq;
    }
    values.m_strProjectPath.clear();
    m_frame.NewProject();
}

void ProjectCommands::OnFileOpen(wxCommandEvent&) {
    if (RefuseWhileAutoRefresh() || !MayDropProject()) return;
    CFileDialog dialog(&m_frame, ProjectFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxEmptyString,
                       wxFileSelectorPromptStr,
                       ProjectFolder(m_frame.ProjectPath(), m_frame.Services().recentFiles));
    if (dialog.ShowModal() != wxID_OK) return;
    m_frame.OpenProjectFile(Std(dialog.GetPath()));
}

void ProjectCommands::OnFileClose(wxCommandEvent&) {
    // Checked first so that closing nothing brings up no auto-refresh message.
    if (!m_frame.Project()) return;
    if (RefuseWhileAutoRefresh() || !MayDropProject()) return;
    m_frame.CloseProject();
}

void ProjectCommands::OnFileSave(wxCommandEvent&) {
    SaveProject();
}

void ProjectCommands::OnFileSaveAs(wxCommandEvent&) {
    const std::string path = AskSavePath();
    if (!path.empty()) m_frame.SaveProjectTo(path);
}

void ProjectCommands::OnRecentFile(wxCommandEvent& event) {
    RecentFileList* recent = m_frame.Services().recentFiles;
    const auto index = static_cast<size_t>(event.GetId() - CommandWindowId(cmd::FirstRecentFile));
    // The menu item may point past the end of a list that has since become shorter.
    if (!recent || index >= recent->Entries().size()) return;
    if (RefuseWhileAutoRefresh() || !MayDropProject()) return;
    // A copy, so that the path stays valid if the list changes during the open. For the same
    // reason a failed path is searched for again below, not removed by its old index.
    const std::string path = recent->Entries()[index];
    if (!m_frame.OpenProjectFile(path)) {
        const auto& now = recent->Entries();
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == path) {
                recent->Remove(i);
                break;
            }
        }
        m_frame.ScheduleRecentMenu();
    }
}

void ProjectCommands::OnAbout(wxCommandEvent&) {
    wxDialog dialog;
    if (!wxXmlResource::Get()->LoadDialog(&dialog, &m_frame, "IDD_ABOUTBOX")) return;
    PrepareDialog(&dialog);
    dialog.ShowModal();
}

void ProjectCommands::OnExit(wxCommandEvent&) {
    m_frame.Close();
}

void ProjectCommands::OnUpdateNeedsProject(wxUpdateUIEvent& event) {
    event.Enable(m_frame.Project() != nullptr);
}

}  // namespace r640
