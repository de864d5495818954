#include "q730/shell/ui/configurator_app.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/project_values.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/startup_link.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/connect_dlg.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "q730/shell/ui/shell_bundle.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/ui_services.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/program_profile.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"
#include "shared/ui/wx_ui_services.h"

namespace q730 {

namespace {

constexpr const char* kRecentSection = "/My File List";
constexpr const char* kRecentEntry = "MyFile%d";

}  // namespace

CConfiguratorApp::CConfiguratorApp() = default;

CConfiguratorApp::~CConfiguratorApp() = default;

bool CConfiguratorApp::OnInit() {
    // Numbers in texts are read and written the C way, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // A screen reader follows the windows to their close.
    FollowWindowsToTheirEnd();
    if (ProgramFolder().empty()) SetProgramFolderFromExecutable();
    if (!LoadBundle()) return false;
    OpenProfile();
    ReadRecentFiles();
    // Every change is written at once, so that the list outlives a killed run.
    m_recent.OnChange([this] { WriteRecentFiles(); });
    m_docManager = new wxDocManager;
    // The template string: title, document name, new-file name, filter,
    // extension, file type, file type description.
    wxArrayString names = wxSplit(BundleText(kStrDocTemplate), '\n', '\0');
    names.resize(7);
    m_pProjectTemplate = new wxDocTemplate(m_docManager, names[6], names[3], wxEmptyString, names[4],
                                           names[5], names[1], CLASSINFO(CQ730WxDoc), CLASSINFO(CPlcView));
    ShellServices services;
    services.projectTemplate = m_pProjectTemplate;
    services.recentFiles = &m_recent;
    services.addRecentFile = [this](const std::string& path) { AddToRecentFileList(path); };
    services.openRecentFile = [this](int index) { OnMruFile(index); };
    services.frameDestroyed = [this] { ForgetMainFrame(); };
    services.transport = &m_transport;
    services.linkSettings = &m_linkSettings;
    services.savePortSettings = [this] { SavePortSettings(); };
    services.setDriveModel = [this](const std::string& model) { m_strDriveModel = model; };
    m_pMainFrame = new CMainFrame(m_docManager, m_transport, std::move(services));
    if (!m_pMainFrame->OnCreate()) return false;
    SetTopWindow(m_pMainFrame);
    m_ui =
        std::make_unique<WxUiServices>([this] { return m_pMainFrame ? &m_pMainFrame->Progress() : nullptr; });
    InstallUiServices(m_ui.get());
    KeepWindowsDuringLineWaits();
    m_pMainFrame->RefreshRecentMenu();
    m_pMainFrame->DragAcceptFiles(true);
    m_pMainFrame->Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        if (event.GetNumberOfFiles() > 0) OpenDocumentFile(Std(event.GetFiles()[0]));
    });
    // The main window is on screen before anything of the start-up can show a
    // message: a message shown before it would be stacked below it.
    ShowMaximised(m_pMainFrame);
    ProcessCommandLine();
    RunHandover();
    LoadPortSettings();
    TellUnreadableSettingsFiles({kPortSettingsFileName, kDeviceListFileName});
    return true;
}

int CConfiguratorApp::OnExit() {
    // Every change was written (and a failure told) when it was made; at the
    // end a failure goes to the error output alone.
    ::StoreRecentFiles(m_recent, kRecentSection, kRecentEntry);
    if (wxConfigBase* config = wxConfigBase::Get(false)) config->Flush();
    InstallUiServices(nullptr);
    m_ui.reset();
    delete m_docManager;
    m_docManager = nullptr;
    delete wxConfigBase::Set(nullptr);
    return wxApp::OnExit();
}

bool CConfiguratorApp::LoadBundle() {
    std::string error;
    if (LoadShellBundle(BundleFolder(), &error)) return true;
    // No window can say it: the windows come from the bundle.
    std::fprintf(stderr, "M7-H4100 Ferrowen: cannot start: %s\n", error.c_str());
    return false;
}

void CConfiguratorApp::OpenProfile() {
    // $XDG_CONFIG_HOME/M7-H4100 Ferrowen/M7-H4100 Ferrowen.conf.
    OpenProgramProfile(*this, kProgramName, BundleText(kStrProfileVendor));
}

void CConfiguratorApp::ReadRecentFiles() {
    ::ReadRecentFiles(m_recent, kRecentSection, kRecentEntry);
}

void CConfiguratorApp::WriteRecentFiles() {
    ::WriteRecentFiles(m_recent, kRecentSection, kRecentEntry);
}

void CConfiguratorApp::ProcessCommandLine() {
    if (argc < 2) return;
    const std::string path = ProjectPathFromArgument(Std(argv[1]));
    if (path.empty()) return;
    wxFileName name(Wx(path));
    name.MakeAbsolute();
    OpenDocumentFile(Std(name.GetFullPath()));
}

wxDocument* CConfiguratorApp::OpenDocumentFile(const std::string& path) {
    if (!m_pMainFrame) return nullptr;
    m_pMainFrame->OpenProjectFile(path);
    return m_pMainFrame->Document();
}

void CConfiguratorApp::AddToRecentFileList(const std::string& path) {
    m_recent.Add(path);
    if (m_pMainFrame) m_pMainFrame->ScheduleRecentMenu();
}

void CConfiguratorApp::OnMruFile(int index) {
    const auto& entries = m_recent.Entries();
    if (index < 0 || static_cast<size_t>(index) >= entries.size() || !m_pMainFrame) return;
    const std::string path = entries[static_cast<size_t>(index)];
    if (!m_pMainFrame->OpenProjectFile(path)) {
        // Opening may have moved the entry to the top; drop it wherever it is.
        const auto& now = m_recent.Entries();
        const auto found = std::find(now.begin(), now.end(), path);
        if (found != now.end()) m_recent.Remove(static_cast<size_t>(found - now.begin()));
    }
    m_pMainFrame->ScheduleRecentMenu();
}

void CConfiguratorApp::SavePortSettings() {
    std::string problem;
    if (!::SavePortSettings(m_linkSettings, kPortSettingsFileName, &problem)) TellSettingsNotSaved(problem);
}

void CConfiguratorApp::LoadPortSettings() {
    ::LoadPortSettings(m_linkSettings, kPortSettingsFileName);
}

}  // namespace q730
