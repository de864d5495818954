/*
 * Starts the program around one main frame and closes it down again. OnInit loads the bundle,
 * opens the profile, fills the recent list and builds the frame, which gets pointers to the
 * transport, port settings and recent list owned by this object. It then opens a project named on
 * the command line and acts on the launcher's hand-over record. OnExit stores the recent list and
 * takes the installed services away.
 */
#include "r640/shell/ui/configurator_app.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <clocale>
#include <cstdio>

#include "r640/shell/command_table.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/shell_strings.h"
#include "r640/shell/ui/main_frame.h"
#include "shared/base/program_folder.h"
#include "shared/base/settings_files.h"
#include "shared/base/ui_services.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/program_profile.h"
#include "shared/ui/resource_bundle.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"
#include "shared/ui/wx_ui_services.h"

namespace r640 {

namespace {

constexpr const char* kRecentSection = "/My Recent File List";
constexpr const char* kRecentEntry = "MyFile%d";

}  // namespace

bool LoadShellBundle(const std::string& folder, std::string* error) {
    std::vector<BundleCommandName> names;
    for (const ShellCommand& command : ShellCommands())
        names.push_back({command.name, CommandWindowId(command.id)});
    return LoadResourceBundle(folder, names, error);
}

CConfiguratorApp::CConfiguratorApp() : m_linkSettings(R640DefaultPortSettings()) {}

CConfiguratorApp::~CConfiguratorApp() = default;

bool CConfiguratorApp::OnInit() {
    // Numbers in texts are read and written the C way, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // A screen reader follows the windows to their close.
    FollowWindowsToTheirEnd();
    // A program folder that is already set is kept; only an empty one is taken from the
    // executable. LoadBundle comes after this.
    if (ProgramFolder().empty()) SetProgramFolderFromExecutable();
    if (!LoadBundle()) return false;
    OpenProfile();
    ReadRecentFiles();
    // Listening starts after the list was read, so filling it at start-up cannot write it back.
    m_recent.OnChange([this] { WriteRecentFiles(); });
    FrameServices services;
    services.transport = &m_transport;
    services.linkSettings = &m_linkSettings;
    services.recentFiles = &m_recent;
    services.savePortSettings = [this] { SavePortSettings(); };
    // The frame can go before this object does. Clearing the pointer is what makes the null tests
    // in the other methods work.
    services.frameDestroyed = [this] { m_pMainFrame = nullptr; };
    services.programFolder = ProgramFolder();
    m_pMainFrame = new CMainFrame(std::move(services), MakeFrameHooks());
    if (!m_pMainFrame->OnCreate()) return false;
    SetTopWindow(m_pMainFrame);
    // The services ask for the frame each time instead of keeping its address, so they get null
    // once the frame is gone.
    m_ui =
        std::make_unique<WxUiServices>([this] { return m_pMainFrame ? &m_pMainFrame->Progress() : nullptr; });
    InstallUiServices(m_ui.get());
    KeepWindowsDuringLineWaits();
    m_pMainFrame->RefreshRecentMenu();
    m_pMainFrame->DragAcceptFiles(true);
    m_pMainFrame->Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        // Only the first of several dropped files is opened.
        if (event.GetNumberOfFiles() > 0 && m_pMainFrame)
            m_pMainFrame->OpenProjectFile(Std(event.GetFiles()[0]));
    });
    ShowMaximised(m_pMainFrame);
    ProcessCommandLine();
    std::string problem;
    // This follows the command line, so when both name a project the handed-over one is opened
    // second.
    RunHandover(TakeHandoverFile(HandoverFilePath(), &problem));
    if (!problem.empty()) Ui().ShowMessage("curfile.ini: " + problem, MessageKind::Error);
    // The settings file is read after the hand-over, so a hand-over link begins with the defaults
    // set in the constructor.
    LoadPortSettings();
    TellUnreadableSettingsFiles({kR640PortSettingsFile, "wx4comfile.ini"});
    return true;
}

int CConfiguratorApp::OnExit() {
    // Every change was written (and a failure told) when it was made; at the
    // end a failure goes to the error output alone.
    ::StoreRecentFiles(m_recent, kRecentSection, kRecentEntry);
    // Get(false) returns the present profile without creating one on demand.
    if (wxConfigBase* config = wxConfigBase::Get(false)) config->Flush();
    // The services are uninstalled before the object is deleted, so that no installed pointer
    // outlives it.
    InstallUiServices(nullptr);
    m_ui.reset();
    // Set returns the profile that was in place and leaves it to the caller to delete.
    delete wxConfigBase::Set(nullptr);
    return wxApp::OnExit();
}

bool CConfiguratorApp::LoadBundle() {
    std::string error;
    if (LoadShellBundle(BundleFolder(), &error)) return true;
    // The message box services are not installed yet at this point, so the reason goes to the
    // error output.
    std::fprintf(stderr, "%s: cannot start: %s\n", kProgramName, error.c_str());
    return false;
}

void CConfiguratorApp::OpenProfile() {
    OpenProgramProfile(*this, kProgramName, wxEmptyString);
}

void CConfiguratorApp::ReadRecentFiles() {
    ::ReadRecentFiles(m_recent, kRecentSection, kRecentEntry);
}

void CConfiguratorApp::WriteRecentFiles() {
    ::WriteRecentFiles(m_recent, kRecentSection, kRecentEntry);
}

void CConfiguratorApp::ProcessCommandLine() {
    if (argc < 2 || !m_pMainFrame) return;
    wxFileName name(argv[1]);
    // A relative argument depends on the current folder; the absolute path still names the same
    // file if that folder changes.
    name.MakeAbsolute();
    m_pMainFrame->OpenProjectFile(Std(name.GetFullPath()));
}

void CConfiguratorApp::RunHandover(const HandoverRecord& record) {
    if (!m_pMainFrame) return;
    if (record.mode == HandoverMode::OpenProject && !record.projectPath.empty())
        m_pMainFrame->OpenProjectFile(record.projectPath);
    else if (record.mode == HandoverMode::OpenLink)
        StartupLink(record.link);
}

// Links to the drive named by the launcher, then shows a new project for it. The model code and
// name found by the link are put into the frame's values before NewProject is called. When the
// link fails, no project is made and the panes stay as they are.
void CConfiguratorApp::StartupLink(const HandoverLink& link) {
    CMainFrame& frame = *m_pMainFrame;
    frame.Values().m_nBaseFreq = static_cast<int>(link.secondModelWord);
    if (!RunHandoverLink(frame.Link(), link, m_linkSettings, [this] { SavePortSettings(); })) return;
    LinkFields& fields = frame.Fields();
    frame.Values().m_nModelCode = fields.m_nModelCode;
    frame.Values().m_strModel = fields.m_strModelName;
    frame.NewProject();
    char version[32];
    // The version word counts thousandths: 1050 is shown as "1.050".
    std::snprintf(version, sizeof version, "%.3f",
                  static_cast<double>(static_cast<float>(fields.m_stationVersions.front()) * 0.001f));
    frame.UpdateStatusPanes(1, version);
    frame.UpdateStatusPanes(2, std::to_string(link.station));
    frame.UpdateStatusPanes(3, fields.m_strModelName);
    frame.UpdateStatusPanes(4, LoadString(kStrOnline));
}

void CConfiguratorApp::SavePortSettings() {
    std::string problem;
    if (!::SavePortSettings(m_linkSettings, kR640PortSettingsFile, &problem)) TellSettingsNotSaved(problem);
}

void CConfiguratorApp::LoadPortSettings() {
    std::string text;
    // When the file gives no text, m_linkSettings keeps the values it has.
    if (LoadSettingsText(text, kR640PortSettingsFile)) ParseR640PortSettings(text, m_linkSettings);
}

}  // namespace r640
