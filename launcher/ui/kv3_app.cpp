#include "launcher/ui/kv3_app.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>

#include "launcher/launcher_link.h"
#include "launcher/launcher_strings.h"
#include "launcher/ui/about_dlg.h"
#include "launcher/ui/connect_dlg.h"
#include "launcher/ui/launcher_bundle.h"
#include "launcher/ui/main_frame.h"
#include "portwire/port_list.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/ui/accessible_windows.h"
#include "shared/ui/file_dialog.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/program_profile.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"
#include "shared/ui/wx_ui_services.h"

namespace launcher {

namespace {

constexpr const char* kRecentSection = "/Recent File List";

std::vector<std::string> SerialPortNames() {
    std::vector<std::string> ports = ListPortNames();
    ports.erase(std::remove(ports.begin(), ports.end(), "TCPIP"), ports.end());
    return ports;
}

}  // namespace

CKV3App::CKV3App() : m_listPorts(SerialPortNames) {}

CKV3App::~CKV3App() = default;

bool CKV3App::OnInit() {
    // Numbers in texts are read and written the C way, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // A screen reader follows the windows to their close.
    FollowWindowsToTheirEnd();
    if (ProgramFolder().empty()) SetProgramFolderFromExecutable();
    if (!LoadBundle()) return false;
    SetAppDisplayName(Wx(LoadString(kStrAppTitle)));
    OpenProfile();
    m_ui = std::make_unique<WxUiServices>([] { return nullptr; });
    InstallUiServices(m_ui.get());
    KeepWindowsDuringLineWaits();
    const wxBitmap picture(Wx(BackgroundPicturePath(LauncherBundleFolder())), wxBITMAP_TYPE_PNG);
    m_core = std::make_unique<LauncherCore>(m_transport);
    m_pMainFrame =
        new CMainFrame(GetAppDisplayName(), picture, [this](int command) { m_core->PostStart(command); });
    SetTopWindow(m_pMainFrame);
    // The settings are written as the window closes, while it can still say
    // that they could not be.
    m_pMainFrame->WhenClosing([this] { StoreRecentFiles(true); });
    m_core->SetWindow({[this] { m_pMainFrame->Hide(); }, [this] { ShowWindow(); },
                       [this](std::function<void()> work) { CallAfter(std::move(work)); }});
    BindCommands();
    if (argc > 1) {
        // A project named on the command line starts its configurator before
        // the window is shown; a missing one ends the launcher.
        wxFileName name(argv[1]);
        name.MakeAbsolute();
        if (!OpenDocumentFile(Std(name.GetFullPath()))) return false;
    }
    m_core->LoadPortSettings();
    if (!m_core->Busy()) ShowWindow();
    // After the window: a message shown before it would be stacked below it.
    TellUnreadableSettingsFiles({kPortSettingsFile});
    return true;
}

int CKV3App::OnExit() {
    // Written, and a failure told, as the window closed; what a run without
    // a window closed changed goes to the file now, a failure to the error
    // output alone.
    StoreRecentFiles(false);
    if (wxConfigBase* config = wxConfigBase::Get(false)) config->Flush();
    InstallUiServices(nullptr);
    m_ui.reset();
    delete wxConfigBase::Set(nullptr);
    return wxApp::OnExit();
}

bool CKV3App::LoadBundle() {
    std::string error;
    if (LoadLauncherBundle(LauncherBundleFolder(), &error)) return true;
    std::fprintf(stderr, "M7 Программа Ferrowen: cannot start: %s\n", error.c_str());
    return false;
}

// One profile file under the XDG config folder, with the recent files.
void CKV3App::OpenProfile() {
    OpenProgramProfile(*this, "M7 Ferrowen", "Local AppWizard-Generated Applications");
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(kRecentSection);
    m_recent.Load(*config);
    config->SetPath("/");
    for (size_t i = m_recent.GetCount(); i-- > 0;)
        if (!CanBePath(Std(m_recent.GetHistoryFile(i)))) m_recent.RemoveFileFromHistory(i);
}

void CKV3App::BindCommands() {
    wxFrame& frame = *m_pMainFrame;
    for (int command : {kCmdStartR640, kCmdStartS950, kCmdStartT820, kCmdStartQ730})
        frame.Bind(
            wxEVT_MENU, [this, command](wxCommandEvent&) { m_core->PostStart(command); }, command);
    frame.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnLink(); }, kLinkMenuId);
    frame.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnLinkSaved(); }, kLinkSavedMenuId);
    frame.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileOpen(); }, wxID_OPEN);
    frame.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAppAbout(); }, wxID_ABOUT);
    frame.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_pMainFrame->Close(); }, wxID_EXIT);
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
            if (index >= m_recent.GetCount()) return;
            if (OpenDocumentFile(Std(m_recent.GetHistoryFile(index)))) return;
            m_recent.RemoveFileFromHistory(index);
            StoreRecentFiles(true);
        },
        wxID_FILE1, wxID_FILE9);
    if (wxMenuBar* menus = frame.GetMenuBar()) {
        m_recent.UseMenu(menus->GetMenu(0));
        m_recent.AddFilesToMenu();
    }
}

void CKV3App::ShowWindow() {
    m_pMainFrame->Show();
    m_pMainFrame->Raise();
}

bool CKV3App::OpenDocumentFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ShowMessageBox(Wx(LoadString(kStrFileNotOpened) + "\n" + path), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    // The list is written before the configurator starts, so that a failure
    // is told over the launcher's own window.
    m_recent.AddFileToHistory(Wx(path));
    StoreRecentFiles(true);
    m_core->OpenProjectFile(path);
    m_document.Open(path);
    return true;
}

void CKV3App::StoreRecentFiles(bool now) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) return;
    config->SetPath(kRecentSection);
    m_recent.Save(*config);
    config->SetPath("/");
    if (now) SaveProfileOrTell(*config);
}

void CKV3App::OnFileOpen() {
    CFileDialog dialog(m_pMainFrame, Wx(LoadString(kStrFileOpenFilter)), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = WithDefaultExtension(Std(dialog.GetPath()), "tf8");
    if (!HasProjectExtension(path)) {
        ShowMessageBox(Wx(LoadString(kStrUnknownFileFormat)), wxOK | wxICON_EXCLAMATION);
        return;
    }
    OpenDocumentFile(path);
}

void CKV3App::OnLink() {
    CConnectDlg dialog(m_pMainFrame, m_transport, m_core->DialogSettings(), m_listPorts());
    dialog.ShowModal();
    m_core->LinkFromDialog(dialog.m_bPortOpened, dialog.m_settings);
}

void CKV3App::OnLinkSaved() {
    m_core->LinkWithSavedSettings();
}

void CKV3App::OnAppAbout() {
    CAboutDlg dialog(m_pMainFrame);
    dialog.ShowModal();
}

}  // namespace launcher
