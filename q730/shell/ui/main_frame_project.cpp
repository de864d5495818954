// The project file commands: New with the model select dialog, Open, opening
// by path, Save and Save As. The project file itself is the document's.
//
// A failed open leaves the shown project as it was: the file is read into a
// new document first, and the old project is closed only when that worked.
// A failed save leaves the old file (the document writes through a temporary
// file) and the project's path.
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "q730/document/model_table.h"
#include "q730/shell/project_values.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/program_folder.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace q730 {

namespace {

// A filter string with its "%s" places filled by the pattern.
wxString FilterText(int id, const wxString& pattern) {
    wxString text = BundleText(id);
    text.Replace("%s", pattern);
    return text;
}

// The project file dialogs. A path set before the dialog is shown is the
// answer when nobody changes it: GTK's chooser gives nothing back until it
// has been on screen.
class CProjectFileDialog : public wxFileDialog {
public:
    CProjectFileDialog(wxWindow* parent, const wxString& filter, long style)
        : wxFileDialog(parent, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, filter, style) {}
    void SetPath(const wxString& path) override {
        m_preset = path;
        wxFileDialog::SetPath(path);
    }
    wxString GetPath() const override {
        const wxString chosen = wxFileDialog::GetPath();
        return chosen.empty() ? m_preset : chosen;
    }

private:
    wxString m_preset;
};

void ShowMessageBox(const std::string& text) {
    ::ShowMessageBox(Wx(text), wxOK | wxICON_INFORMATION);
}

}  // namespace

bool CMainFrame::RefuseWhileAutoRefresh() {
    if (!m_shell.autoRefresh) return false;
    ShowMessageBox(LoadString(kStrStopAutoRefresh));
    return true;
}

int CMainFrame::AskSaveChanges() {
    if (!m_pDocument || !m_pDocument->IsModified()) return wxNO;
    return wxMessageBox(BundleText(kStrSaveQuestion), BundleText(kStrSaveCaption),
                        wxYES_NO | wxCANCEL | wxICON_INFORMATION, this);
}

bool CMainFrame::ChooseOpenPath(std::string& path) {
    CProjectFileDialog dlg(this, FilterText(kStrOpenFilter, "*.qpc"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return false;
    path = Std(dlg.GetPath());
    return true;
}

bool CMainFrame::ChooseSavePath(std::string& path) {
    CProjectFileDialog dlg(this, FilterText(kStrSaveFilter, "*.qpc"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK) return false;
    wxFileName name(dlg.GetPath());
    // A name typed without an extension gets the project extension.
    if (!name.HasExt()) name.SetExt("qpc");
    path = Std(name.GetFullPath());
    return true;
}

CQ730WxDoc* CMainFrame::NewProjectDocument() {
    wxDocTemplate* templ = CConfiguratorApp::Get().ProjectTemplate();
    auto* document = static_cast<CQ730WxDoc*>(templ->CreateDocument(wxEmptyString, wxDOC_SILENT));
    if (document) document->SetCore(std::make_unique<CQ730Doc>(m_drive.frame));
    return document;
}

CQ730WxDoc* CMainFrame::ProjectDocument() {
    if (m_pDocument && (m_pPlcFrame || m_pParamFrame)) return m_pDocument;
    return NewProjectDocument();
}

void CMainFrame::DeleteDocument(CQ730WxDoc* document) {
    if (!document) return;
    if (document == m_pDocument) {
        m_pDocument = nullptr;
        m_session.SetDocument(nullptr);
    }
    delete document;
}

bool CMainFrame::CheckLadderProgram() {
    // The ladder editor checks its program before a save; until it is built
    // every program may be saved.
    return m_pDocument != nullptr;
}

void CMainFrame::OnFileNew(wxCommandEvent&) {
    if (RefuseWhileAutoRefresh()) return;
    const int answer = AskSaveChanges();
    if (answer == wxCANCEL || (answer == wxYES && !SaveProject())) return;
    if (m_shell.viewKind != -1) CloseProject();
    CModelSelectDlg dlg(this);
    if (dlg.ShowModal() != wxID_OK) {
        SetStatusText(BundleText(kStrPaneModel), 4);
        return;
    }
    const int code = ModelCodeOfChoice(dlg.m_strModel);
    if (code == 0) return;
    m_drive.frame.modelCode = code;
    CQ730WxDoc* document = ProjectDocument();
    if (!document) return;
    document->Core().LoadInitialParams(ProgramFile("IntialParam.DAT"));
    int kind = kLadderViewKind;
    if (dlg.m_nProjectKind == CModelSelectDlg::kParameterProject) {
        m_shell.groupShown = kAllGroups;
        kind = kParamViewKind;
    } else if (dlg.m_nProjectKind == CModelSelectDlg::kLadderProject) {
        m_shell.groupShown = kLadderProgramShown;
    }
    AttachDocument(document, kind);
    BuildProjectTree();
    SelectTreeItemForView();
    ApplyProjectValues(false, static_cast<int>(ProjectValuesFor::NewProject));
    UpdateStatusPanes(4, dlg.m_strModel);
}

void CMainFrame::ApplyProjectValues(bool withHighFrequency, int use) {
    if (!m_pDocument) return;
    const ProjectValues values = ReadProjectValues(m_pDocument->Core(), static_cast<ProjectValuesFor>(use));
    if (withHighFrequency && values.highFrequency) m_drive.highFrequency = *values.highFrequency;
    if (values.value2320) m_drive.value2320 = *values.value2320;
    if (values.value1034) m_drive.value1034 = *values.value1034;
    if (values.value0330) m_drive.value0330 = *values.value0330;
}

void CMainFrame::OnFileOpen(wxCommandEvent&) {
    if (RefuseWhileAutoRefresh()) return;
    const int answer = AskSaveChanges();
    if (answer == wxCANCEL) return;
    if (answer == wxYES) SaveProject();
    std::string path;
    if (!ChooseOpenPath(path)) return;
    // Read first: a file that cannot be read leaves the shown project as it was.
    const DriveState before = m_drive;
    CQ730WxDoc* document = NewProjectDocument();
    if (!document) return;
    if (!document->Core().LoadProject(path)) {
        m_drive.frame = before.frame;
        const std::string message = document->Core().ProjectMessage();
        DeleteDocument(document);
        ShowMessageBox(message);
        return;
    }
    if (m_shell.viewKind != -1) CloseProject();
    if (m_pDocument && m_pDocument != document) DeleteDocument(m_pDocument);
    m_pDocument = document;
    m_session.SetDocument(&document->Core());
    m_shell.projectPath = path;
    AfterProjectRead(true);
}

bool CMainFrame::OpenProjectFile(const std::string& path) {
    if (RefuseWhileAutoRefresh()) return true;
    if (m_pDocument) {
        StopLadderActivity();
        const int answer = AskSaveChanges();
        if (answer == wxCANCEL || (answer == wxYES && !SaveProject())) return true;
    }
    if (path.empty()) return false;
    const DriveState before = m_drive;
    CQ730WxDoc* document = NewProjectDocument();
    if (!document) return false;
    if (!document->Core().LoadProject(path)) {
        m_drive.frame = before.frame;
        const std::string message = document->Core().ProjectMessage();
        DeleteDocument(document);
        ShowMessageBox(message);
        return false;
    }
    if (m_shell.viewKind != -1) CloseProject();
    if (m_pDocument) DeleteDocument(m_pDocument);
    m_pDocument = document;
    m_session.SetDocument(&document->Core());
    m_shell.projectPath = path;
    AfterProjectRead(false);
    return !ModelNameFromCode(m_drive.frame.modelCode).empty();
}

void CMainFrame::AfterProjectRead(bool openCommand) {
    BuildProjectTree();
    ApplyProjectValues(
        true, static_cast<int>(openCommand ? ProjectValuesFor::OpenCommand : ProjectValuesFor::OpenByPath));
    if (openCommand) m_session.ApplyGroup23Defaults(m_drive.value2320);
    m_shell.viewKind = kParamViewKind;
    m_shell.groupShown = kAllGroups;
    SwitchMode(1);
    SelectTreeItemForView();
    CConfiguratorApp::Get().AddToRecentFileList(m_shell.projectPath);
    const std::string model = ModelNameFromCode(m_drive.frame.modelCode);
    if (!model.empty()) UpdateStatusPanes(4, model);
}

bool CMainFrame::SaveProject() {
    if (!m_pDocument || !CheckLadderProgram()) return false;
    std::string path = m_shell.projectPath;
    if (path.empty() && !ChooseSavePath(path)) return false;
    return WriteProject(path);
}

bool CMainFrame::WriteProject(const std::string& path) {
    // The document reports a failed write itself; the old file and the
    // project's path stay as they were.
    if (!m_pDocument->Core().SaveProject(path)) return false;
    m_shell.projectPath = path;
    CConfiguratorApp::Get().AddToRecentFileList(path);
    CProjectChildFrame* child = m_pParamFrame ? static_cast<CProjectChildFrame*>(m_pParamFrame) : m_pPlcFrame;
    if (child) {
        child->SetTitle(Wx(ProjectFileTitle()));
        UpdateStatusPanes(0, ProjectFileTitle());
        UpdateTitle();
    }
    m_pDocument->Modify(false);
    return true;
}

void CMainFrame::OnFileSave(wxCommandEvent&) {
    SaveProject();
}

void CMainFrame::OnFileSaveAs(wxCommandEvent&) {
    if (!CheckLadderProgram()) return;
    std::string path;
    if (!ChooseSavePath(path)) return;
    WriteProject(path);
}

}  // namespace q730
